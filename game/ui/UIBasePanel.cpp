#include "game/ui/UIBasePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UIUtils.h"

namespace game {

void UIBasePanel::OnCreate() {
    OnInit();
}

void UIBasePanel::Show() {
    GetGameObject().SetActive(true);
}

void UIBasePanel::Hide() {
    GetGameObject().SetActive(false);
}

ry::Ref<ry::GameObject> UIBasePanel::BindButtonTo(const char* name, std::function<void()> handler) {
    ry::Transform* child = UIUtils::findChild(&GetTransform(), name);
    ry::Button* button = child ? child->GetGameObject().GetComponent<ry::Button>() : nullptr;
    if (!button)
        return {};
    // The handler may hide this panel (and with it the button): it runs on a handle to the panel.
    ry::Ref<UIBasePanel> self(this);
    button->AddListener([self, handler = std::move(handler)] {
        if (self)
            handler();
    });
    return ry::Ref<ry::GameObject>(&button->GetGameObject());
}

}  // namespace game
