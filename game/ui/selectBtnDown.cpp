#include "game/ui/selectBtnDown.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/GameStart.h"

namespace game {

void selectBtnDown::OnCreate() {
    Invocable("OnSelectBtnDown", &selectBtnDown::OnSelectBtnDown);
}

void selectBtnDown::OnSelectBtnDown() {
    const ry::Text* label = text.Get();
    if (!label)
        return;
    const std::string& s = label->GetText();
    int chapter = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), chapter);
    // Only a chapter number names a scene: anything else in the text would open a scene of its own.
    if (error != std::errc() || end != s.data() + s.size() || chapter < 0) {
        ry::Log::Error("UI: the chapter button '" + GetGameObject().Name() + "' reads '" + s +
                       "', not a chapter number");
        return;
    }
    GameStart::Begin(*this, "进入第" + std::to_string(chapter) + "章节", GameType::GT_Easy,
                     "Comics0" + std::to_string(chapter));
}

}  // namespace game
