// UiSystem: the UI toolkit's part of the frame, an ry::Subsystem created by the first Canvas (or by
// whoever asks for it first).
//
//   step 1, input   after the input system (Order -50 > -100): fingers and the pressed mouse that
//                   the on-screen controls did not take are hit-tested against the last layout and
//                   press, drag off and click buttons
//   step 7, render  before the renderer (Order -50 < 0): when anything the layout reads changed since
//                   the last layout (NeedsLayout), every root canvas is laid out against the screen
//                   and the draw list is rebuilt; else the last layout and draw list stand. A steady
//                   HUD costs a walk that compares, not a layout. DrawList() is valid from then
//                   until the next frame's render step
//
// The screen is a virtual size (default 1280x720) so layout and hit-testing work headless; it follows
// the input system's window size when there is one, unless SetScreenSize was called. Coordinates of
// the screen, the draw list and pointers are window pixels, origin top-left, y down.
//
// Pointers can be fed directly (tests, tools): PointerDown / PointerMove / PointerUp / PointerCancel.
// A press that begins on a button and ends over it clicks it; what lies under the topmost graphic
// with raycastTarget does not see the pointer.
//
// Depends on engine/input (pointers), engine/ui's components, Font (stb_truetype).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SubsystemOrder.h"
#include "engine/math/Math.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRect.h"

namespace ry {

class Button;
class Canvas;
class Graphic;

class UiSystem : public Subsystem {
public:
    static constexpr int kOrder = SubsystemOrder::Ui;
    static constexpr int64_t kMousePointer = -1;

    void OnPollInput() override;
    void OnRender() override;
    void OnPause(bool paused) override;
    int Order() const override { return kOrder; }

    // The current runtime's UI system (created on first use).
    static UiSystem& Get();

    // Screen.
    void SetScreenSize(float width, float height);  // sizes below 1 pixel count as 1
    Vector2 ScreenSize() const { return m_screen; }

    // Lays out every canvas and rebuilds the draw list now. The frame does this in its render step
    // when something changed since the last layout (see NeedsLayout); else the last layout stands.
    void LayoutNow();
    const UiDrawList& DrawList() const { return m_drawList; }
    int LayoutCount() const { return m_layoutCount; }  // layouts made so far
    // Has anything the layout reads changed since the last layout? The screen size, the values the
    // UI's setters note (UiChanges), the font atlas, the root canvases, and along every laid-out
    // element: the tree, active flags, destruction, local positions and scales.
    bool NeedsLayout();

    // Hit-testing against the last layout: the object of the topmost raycast-target graphic at a
    // window point, or null.
    GameObject* Raycast(const Vector2& windowPoint) const;
    bool IsPointerOverUi(const Vector2& windowPoint) const { return Raycast(windowPoint) != nullptr; }
    // The button that would take a press at this point (the first button on the hit object or above it).
    Button* ButtonAt(const Vector2& windowPoint) const;

    // Pointer input; each pointer (finger id, or kMousePointer) is tracked on its own. Down and Up
    // return true when the UI took the pointer (it was over a raycast target).
    bool PointerDown(int64_t pointerId, const Vector2& windowPoint);
    void PointerMove(int64_t pointerId, const Vector2& windowPoint);
    bool PointerUp(int64_t pointerId, const Vector2& windowPoint);
    void PointerCancel(int64_t pointerId);  // lets go without a click
    void CancelAllPointers();
    int PointerSlotCount() const { return static_cast<int>(m_pointers.size()); }  // bounded by fingers at once

    // Canvas registration (Canvas::OnEnable / OnDisable).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    int CanvasCount() const { return static_cast<int>(m_canvases.size()); }

private:
    struct RaycastEntry {
        Ref<Graphic> graphic;
        UiRect rect;
    };
    struct PointerState {
        int64_t id = 0;
        bool down = false;
        Ref<Button> pressed;
    };

    // What an element was like when it was laid out, in the order of the layout's walk.
    struct NodeMark {
        const Transform* node = nullptr;  // compared, never followed: it may be gone
        bool shown = false;               // active in the hierarchy and not being destroyed
        Vector3 localPosition{0.0f, 0.0f, 0.0f};
        Vector3 localScale{1.0f, 1.0f, 1.0f};
        size_t children = 0;
    };

    void CollectRoots(std::vector<Canvas*>& roots) const;
    bool Unchanged(const Transform& node, size_t& mark) const;
    void Mark(const Transform& node, bool shown);
    void LayoutCanvas(Canvas& canvas);
    void LayoutNode(Transform& node, const UiGeometry& parent);
    void EmitGraphic(Graphic& graphic, const UiGeometry& geometry);
    bool IsNested(const Canvas& canvas) const;
    PointerState* FindPointer(int64_t id);

    Vector2 m_screen{1280.0f, 720.0f};
    bool m_screenSetExplicitly = false;
    std::vector<Canvas*> m_canvases;    // enabled canvases, in enabling order
    std::vector<Canvas*> m_roots;       // root canvases of the last layout, in drawing order
    std::vector<Canvas*> m_checkRoots;  // scratch of NeedsLayout
    uint64_t m_nextCanvasSequence = 1;
    UiDrawList m_drawList;
    std::vector<RaycastEntry> m_raycast;  // in drawing order
    std::vector<PointerState> m_pointers;
    int m_layoutCount = 0;
    std::vector<NodeMark> m_marks;  // of the last layout
    uint64_t m_laidOutChanges = 0;  // UiChanges::Count() after the last layout
    Vector2 m_laidOutScreen{0.0f, 0.0f};
    uint32_t m_laidOutEpoch = 0;  // the font atlas's
};

}  // namespace ry
