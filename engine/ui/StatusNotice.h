// StatusNotice: one line the platform shows over everything the game draws, for a state of the
// machine the player must know about (progress is not being saved, and why). A bar across the
// screen below its top strip (where the HUD keeps its corner panels), on its own canvas, drawn
// above every other canvas; it never takes a touch and survives scene loads. The preferences store shows it when its
// file cannot be used.
//
//   StatusNotice::Show(rt, "Progress is not being saved: the disk is full");
//   StatusNotice::Hide(rt);
//
// Depends on engine/ui's Canvas, Image and Text, engine/core.
#pragma once

#include <string>
#include <string_view>

namespace ry {

class Runtime;
class GameObject;

class StatusNotice {
public:
    static constexpr int kSortingOrder = 30000;

    // Shows `text` (creating the bar the first time, replacing the text after).
    static void Show(Runtime& rt, std::string_view text);
    static void Hide(Runtime& rt);
    // The bar's root object in this runtime, or null.
    static GameObject* Find(Runtime& rt);
    // The text shown now ("" when hidden).
    static std::string Text(Runtime& rt);
};

}  // namespace ry
