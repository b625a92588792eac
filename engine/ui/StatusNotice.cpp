/*
 * Keeps a single message bar per runtime without storing a pointer to it: every operation looks
 * the root object up again through Find. The first Show builds a canvas, a bar under it and a
 * label under the bar; later calls reactivate that root and replace the text. Hide only
 * deactivates the root, so the next Show can reuse it.
 */
#include "engine/ui/StatusNotice.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ry {
namespace {

constexpr const char* kRootName = "StatusNotice";

// Gives every object a RectTransform, which is what makes the static_casts in Show valid.
GameObject* MakeRect(Runtime& rt, const char* name, Transform* parent) {
    return rt.CreateGameObjectWithTransform(name, std::make_unique<RectTransform>(), parent, true);
}

ry::Text* TextOf(GameObject* root) {
    return root ? root->GetComponentInChildren<ry::Text>(true) : nullptr;
}

}  // namespace

GameObject* StatusNotice::Find(Runtime& rt) {
    // Name, lack of a parent and a Canvas must all match, so an ordinary object that shares the
    // name is not mistaken for the notice. Skipping destroyed objects lets Show build a new one
    // while the old is still listed.
    for (GameObject* o : rt.Objects())
        if (!o->IsDestroyed() && !o->GetTransform().Parent() && o->Name() == kRootName && o->GetComponent<Canvas>())
            return o;
    return nullptr;
}

void StatusNotice::Show(Runtime& rt, std::string_view text) {
    GameObject* root = Find(rt);
    if (!root) {
        root = MakeRect(rt, kRootName, nullptr);
        auto* canvas = root->AddComponent<Canvas>();
        canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
        canvas->SetReferenceResolution(Vector2(1280.0f, 720.0f));
        canvas->SetMatchWidthOrHeight(0.5f);
        canvas->SetSortingOrder(kSortingOrder);
        rt.DontDestroyOnLoad(root);

        GameObject* bar = MakeRect(rt, "Bar", &root->GetTransform());
        auto* barRect = static_cast<RectTransform*>(&bar->GetTransform());
        barRect->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
        barRect->SetPivot(Vector2(0.5f, 1.0f));
        // Below the strip where a game keeps its top corner panels, two lines high for narrow screens.
        barRect->SetSizeDelta(Vector2(-40.0f, 56.0f));
        // Anchors and pivot both lie on the top edge, so the bar covers 124 to 180 canvas units
        // below it.
        barRect->SetAnchoredPosition(Vector2(0.0f, -124.0f));
        auto* image = bar->AddComponent<Image>();
        image->SetColor(Color(0.35f, 0.05f, 0.05f, 0.85f));
        image->SetRaycastTarget(false);

        GameObject* label = MakeRect(rt, "Text", &bar->GetTransform());
        auto* labelRect = static_cast<RectTransform*>(&label->GetTransform());
        labelRect->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
        labelRect->SetSizeDelta(Vector2(-24.0f, 0.0f));
        auto* t = label->AddComponent<ry::Text>();
        t->SetFontSize(20.0f);
        t->SetAlignment(TextAnchor::MiddleCenter);
        t->SetWrap(true);
        t->SetColor(Color(1.0f, 0.92f, 0.75f, 1.0f));
        t->SetRaycastTarget(false);
    }
    root->SetActive(true);
    if (ry::Text* t = TextOf(root))
        t->SetText(text);
}

void StatusNotice::Hide(Runtime& rt) {
    if (GameObject* root = Find(rt))
        root->SetActive(false);
}

std::string StatusNotice::Text(Runtime& rt) {
    GameObject* root = Find(rt);
    // Tests the root's own flag, the one Hide clears, since the label keeps its last text while
    // hidden.
    if (!root || !root->ActiveSelf())
        return "";
    const ry::Text* t = TextOf(root);
    return t ? std::string(t->GetText()) : std::string();
}

}  // namespace ry
