/*
 * Lays canvases out against the screen into a draw list and a list of hit rectangles, and turns
 * pointers into button presses by testing them against those rectangles. The render step compares
 * the live tree with the marks left by the last walk and lays out again only on a difference.
 * Layout goes from each root canvas downwards, an element deriving its geometry from its parent's,
 * and the same walk appends marks, quads and hit rectangles. Pointers polled in the input step
 * therefore meet the rectangles of the last layout, and hit nothing before the first one.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChanges.h"

namespace ry {

UiSystem& UiSystem::Get() {
    return Runtime::Current().GetSubsystem<UiSystem>();
}

void UiSystem::SetScreenSize(float width, float height) {
    m_screen = {std::max(width, 1.0f), std::max(height, 1.0f)};
    m_screenSetExplicitly = true;
}

// ---- canvases -------------------------------------------------------------------------------

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) != m_canvases.end())
        return;
    // Breaks ties between canvases of equal sorting order: the one added later is drawn later, so
    // on top. A canvas removed and added again gets a new number and moves up.
    canvas.m_enableSequence = m_nextCanvasSequence++;
    m_canvases.push_back(&canvas);
    UiChanges::Note();
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), &canvas), m_canvases.end());
    UiChanges::Note();
}

// Only registered canvases count as enclosing ones, so a canvas below an unregistered one is a
// root itself.
bool UiSystem::IsNested(const Canvas& canvas) const {
    for (Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        for (Canvas* other : m_canvases)
            if (&other->GetTransform() == t)
                return true;
    return false;
}

// ---- layout ---------------------------------------------------------------------------------

void UiSystem::OnRender() {
    if (NeedsLayout())
        LayoutNow();
}

void UiSystem::CollectRoots(std::vector<Canvas*>& roots) const {
    roots.clear();
    for (Canvas* c : m_canvases)
        if (c->IsActiveAndEnabled() && !c->GetGameObject().IsDestroyed() && !IsNested(*c))
            roots.push_back(c);
    // Insertion sort: a handful of canvases, and no allocation.
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        size_t j = i;
        // Keeps ascending sorting order, then ascending sequence. Canvases with order 5, 0, 0 and
        // sequence 1, 2, 3 end up as sequence 2, 3, 1.
        while (j > 0 && (roots[j - 1]->m_sortingOrder > c->m_sortingOrder ||
                         (roots[j - 1]->m_sortingOrder == c->m_sortingOrder &&
                          roots[j - 1]->m_enableSequence > c->m_enableSequence))) {
            roots[j] = roots[j - 1];
            --j;
        }
        roots[j] = c;
    }
}

bool UiSystem::NeedsLayout() {
    // The cheap comparisons come first; the walk over the tree below runs only when they find
    // nothing.
    if (m_layoutCount == 0 || UiChanges::Count() != m_laidOutChanges || m_screen != m_laidOutScreen)
        return true;
    // Skipped without roots, because LayoutNow reads the epoch only when there is a canvas to lay
    // out.
    if (!m_roots.empty() && Font::Default().AtlasEpoch() != m_laidOutEpoch)
        return true;  // the glyphs' places in the atlas changed
    CollectRoots(m_checkRoots);
    if (m_checkRoots != m_roots)
        return true;
    size_t mark = 0;
    for (Canvas* c : m_roots)
        if (!Unchanged(c->GetTransform(), mark))
            return true;
    return mark != m_marks.size();
}

// `mark` moves on by one for each node visited, parent before children, in the order in which the
// layout pushed its marks. A hidden node has one mark and none for its descendants, so both walks
// skip the same subtrees and stay in step.
bool UiSystem::Unchanged(const Transform& node, size_t& mark) const {
    // The walk of LayoutNode, comparing instead of laying out. Only the live tree is followed; a
    // mark's node pointer is compared, never followed (its node may be gone).
    if (mark >= m_marks.size())
        return false;
    const NodeMark& m = m_marks[mark++];
    if (m.node != &node)
        return false;
    const GameObject& object = node.GetGameObject();
    const bool shown = object.ActiveInHierarchy() && !object.IsDestroyed();
    if (shown != m.shown)
        return false;
    if (!shown)
        return true;
    // Comparing the child count before descending catches a child added or removed at the end; a
    // swap or replacement at equal count shows up as a different node pointer in the recursion.
    if (node.LocalPosition() != m.localPosition || node.LocalScale() != m.localScale ||
        node.Children().size() != m.children)
        return false;
    for (const Transform* child : node.Children())
        if (!Unchanged(*child, mark))
            return false;
    return true;
}

// A hidden node keeps the default pose and child count, since Unchanged stops at `shown` for it.
void UiSystem::Mark(const Transform& node, bool shown) {
    NodeMark m;
    m.node = &node;
    m.shown = shown;
    if (shown) {
        m.localPosition = node.LocalPosition();
        m.localScale = node.LocalScale();
        m.children = node.Children().size();
    }
    m_marks.push_back(m);
}

void UiSystem::LayoutNow() {
    ++m_layoutCount;
    m_drawList.Clear();
    m_raycast.clear();
    m_marks.clear();
    CollectRoots(m_roots);
    if (!m_roots.empty()) {
        // Comes before the epoch is read, so a start-over made here is not taken for a change on
        // the next frame.
        Font::Default().StartOverIfFull();
        // Taken before the texts place their glyphs: should the atlas start over while they do,
        // the next frame lays out again.
        m_laidOutEpoch = Font::Default().AtlasEpoch();
        for (Canvas* c : m_roots)
            LayoutCanvas(*c);
    }
    // What the layout wrote itself (a layout group placing its children) is part of this layout.
    m_laidOutChanges = UiChanges::Count();
    m_laidOutScreen = m_screen;
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    const float scale = canvas.ComputeScale(m_screen);
    const Vector2 size = m_screen / scale;
    canvas.m_lastScale = scale;
    canvas.m_lastSize = size;

    // Puts the canvas's origin at the screen's centre. With a 1920x1080 screen and scale 1.5 the
    // canvas is 1280x720 units: x = -640 maps to 1.5 * -640 + 960 = 0, and the top edge y = 360
    // maps to -1.5 * 360 + 540 = 0.
    UiGeometry g;
    g.xMin = -size.x * 0.5f;
    g.xMax = size.x * 0.5f;
    g.yMin = -size.y * 0.5f;
    g.yMax = size.y * 0.5f;
    g.ax = scale;
    g.bx = m_screen.x * 0.5f;
    g.ay = -scale;
    g.by = m_screen.y * 0.5f;
    g.canvasScale = scale;

    Transform& t = canvas.GetTransform();
    if (auto* rect = dynamic_cast<RectTransform*>(&t)) {
        // The canvas drives its own rectangle: anchors, pivot, size and position set on it from
        // elsewhere are overwritten at each layout.
        rect->m_anchorMin = {0.0f, 0.0f};
        rect->m_anchorMax = {0.0f, 0.0f};
        rect->m_pivot = {0.5f, 0.5f};
        rect->m_sizeDelta = size;
        // A root canvas sits in the world where its pixels are: centre of the screen, scaled.
        const Vector3 centre(m_screen.x * 0.5f, m_screen.y * 0.5f, 0.0f);
        rect->m_anchoredPosition = {centre.x, centre.y};
        if (!t.Parent())
            rect->WriteRootPose(centre, Vector3(scale, scale, scale));
        rect->m_geometry = g;
        rect->m_laidOut = true;
        // Marked after the pose is written, so the mark holds the layout's own result and the next
        // comparison does not see it as a change.
        Mark(t, true);
        if (Graphic* graphic = rect->m_graphic)
            EmitGraphic(*graphic, g);
        if (LayoutGroup* group = rect->m_layoutGroup)
            group->Arrange(*rect, g);
    } else {
        Mark(t, true);
        if (Graphic* graphic = t.GetGameObject().GetComponent<Graphic>())
            EmitGraphic(*graphic, g);
    }
    for (Transform* child : t.Children())
        LayoutNode(*child, g);
}

void UiSystem::LayoutNode(Transform& node, const UiGeometry& parent) {
    GameObject& object = node.GetGameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        // The hidden node still leaves a mark, so that showing it again is noticed. Its subtree is
        // not visited and keeps the geometry of an earlier layout.
        Mark(node, false);
        return;
    }
    UiGeometry g;
    g.canvasScale = parent.canvasScale;
    const Vector3 scale = node.LocalScale();
    Graphic* graphic = nullptr;
    if (auto* rect = dynamic_cast<RectTransform*>(&node)) {
        rect->FoldLocalPosition();
        const float pw = parent.Width(), ph = parent.Height();
        // The anchors pick a span of the parent, and the size delta is added to that span's
        // length. For a parent from -640 to 640, anchors 0.5 and 1 give 0 to 640; a size delta of
        // -20 makes the width 620, and pivot 0.5 with no anchored offset lands at 320. The local
        // rectangle is then -310 to 310.
        const float axMin = parent.xMin + rect->m_anchorMin.x * pw;
        const float axMax = parent.xMin + rect->m_anchorMax.x * pw;
        const float ayMin = parent.yMin + rect->m_anchorMin.y * ph;
        const float ayMax = parent.yMin + rect->m_anchorMax.y * ph;
        const float w = (axMax - axMin) + rect->m_sizeDelta.x;
        const float h = (ayMax - ayMin) + rect->m_sizeDelta.y;
        const Vector2 pivot(axMin + (axMax - axMin) * rect->m_pivot.x + rect->m_anchoredPosition.x,
                            ayMin + (ayMax - ayMin) * rect->m_pivot.y + rect->m_anchoredPosition.y);
        rect->WriteLaidOutPosition(pivot);
        g.xMin = -rect->m_pivot.x * w;
        g.xMax = g.xMin + w;
        g.yMin = -rect->m_pivot.y * h;
        g.yMax = g.yMin + h;
        // Scales multiply down the tree, while the offset is the pivot sent through the parent's
        // mapping. With parent ax 1.5 and bx 960, a pivot at 320 gives bx = 1440.
        g.ax = parent.ax * scale.x;
        g.bx = parent.ax * pivot.x + parent.bx;
        g.ay = parent.ay * scale.y;
        g.by = parent.ay * pivot.y + parent.by;
        rect->m_geometry = g;
        rect->m_laidOut = true;
        graphic = rect->m_graphic;
        // The group arranges the children before the loop below lays them out, so their new places
        // count in this same pass.
        if (LayoutGroup* group = rect->m_layoutGroup)
            group->Arrange(*rect, g);
    } else {
        // A plain transform inside a canvas fills its parent, moved by its local position.
        const Vector3 p = node.LocalPosition();
        g.xMin = parent.xMin;
        g.xMax = parent.xMax;
        g.yMin = parent.yMin;
        g.yMax = parent.yMax;
        g.ax = parent.ax * scale.x;
        g.bx = parent.ax * p.x + parent.bx;
        g.ay = parent.ay * scale.y;
        g.by = parent.ay * p.y + parent.by;
        graphic = object.GetComponent<Graphic>();
        if (graphic && !graphic->IsEnabled())
            graphic = nullptr;
    }
    Mark(node, true);
    // Emitted before the children, so they draw over their parent and come later in the hit list.
    if (graphic)
        EmitGraphic(*graphic, g);
    for (Transform* child : node.Children())
        LayoutNode(*child, g);
}

void UiSystem::EmitGraphic(Graphic& graphic, const UiGeometry& geometry) {
    if (!graphic.IsEnabled())
        return;
    graphic.BuildQuads(geometry, m_drawList);
    // The hit area is the element's whole rectangle, whatever quads the graphic built.
    if (graphic.RaycastTarget())
        m_raycast.push_back({Ref<Graphic>(&graphic), geometry.WindowRect()});
}

// ---- pointers -------------------------------------------------------------------------------

void UiSystem::OnPollInput() {
    InputSystem* input = InputSystem::Active();
    if (!input)
        return;
    // A resized window only changes m_screen here; the render step notices the difference and lays
    // out again.
    if (!m_screenSetExplicitly)
        m_screen = {std::max(input->ScreenWidth(), 1.0f), std::max(input->ScreenHeight(), 1.0f)};
    for (const Pointer& p : input->Pointers()) {
        if (p.capturedByControls)
            continue;
        const Vector2 at(p.x, p.y);
        switch (p.phase) {
            case PointerPhase::Began:
                PointerDown(p.id, at);
                break;
            case PointerPhase::Moved:
                PointerMove(p.id, at);
                break;
            case PointerPhase::Stationary:
                break;
            case PointerPhase::Ended:
                PointerUp(p.id, at);
                break;
            case PointerPhase::Canceled:
                PointerCancel(p.id);
                break;
        }
    }
}

void UiSystem::OnPause(bool paused) {
    if (paused)
        CancelAllPointers();
}

GameObject* UiSystem::Raycast(const Vector2& p) const {
    // Goes backwards because the last entry was drawn on top. The rectangles date from the last
    // layout but the graphic's state is read now, so one disabled or destroyed since lets the
    // point through to what lies below.
    for (size_t i = m_raycast.size(); i-- > 0;) {
        const RaycastEntry& e = m_raycast[i];
        if (!e.rect.Contains(p))
            continue;
        Graphic* g = e.graphic.Get();
        if (!g || !g->RaycastTarget() || !g->IsActiveAndEnabled() || g->GetGameObject().IsDestroyed())
            continue;
        return &g->GetGameObject();
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(const Vector2& p) const {
    GameObject* hit = Raycast(p);
    // Climbing from the hit object lets a label inside a button stand for the button. Only the
    // topmost hit is followed: a panel with no button above it in the tree blocks a button it
    // covers.
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (Button* b = t->GetGameObject().GetComponent<Button>())
            return b;
    return nullptr;
}

UiSystem::PointerState* UiSystem::FindPointer(int64_t id) {
    for (PointerState& s : m_pointers)
        if (s.id == id)
            return &s;
    return nullptr;
}

bool UiSystem::PointerDown(int64_t id, const Vector2& p) {
    PointerState* s = FindPointer(id);
    if (s && s->down) {
        PointerCancel(id);  // its end was lost: the old press does not click
    } else if (!s) {
        // Touch ids are fresh for every touch: reuse a lifted pointer's slot so the list stays small.
        for (PointerState& free : m_pointers)
            if (!free.down) {
                s = &free;
                break;
            }
        // The list grows only when every slot is held down, so its size follows the most pointers
        // down at once.
        if (!s)
            s = &m_pointers.emplace_back();
        s->id = id;
    }
    s->down = true;
    s->pressed.Reset();
    const bool over = Raycast(p) != nullptr;
    Button* b = ButtonAt(p);
    // A button that refuses the press is not remembered, so the later release cannot click it, yet
    // the return value still reports the UI as hit.
    if (b && b->CanBePressed()) {
        b->PressBegan();
        s->pressed = b;
    }
    return over;
}

void UiSystem::PointerMove(int64_t id, const Vector2& p) {
    PointerState* s = FindPointer(id);
    if (!s || !s->down)
        return;
    // Compares with the button first pressed: sliding onto another button counts as leaving, and
    // sliding back counts as over again.
    if (Button* b = s->pressed.Get())
        b->SetPointerOver(ButtonAt(p) == b);
}

bool UiSystem::PointerUp(int64_t id, const Vector2& p) {
    PointerState* s = FindPointer(id);
    const bool over = Raycast(p) != nullptr;
    if (!s || !s->down)
        return over;
    // The slot is released before the button is called, so code run by the click finds this
    // pointer already lifted.
    s->down = false;
    Button* b = s->pressed.Get();
    s->pressed.Reset();
    if (!b)
        return over;
    // Tested before PressEnded and Click run, so nothing they change can affect whether this
    // release clicks.
    const bool onButton = ButtonAt(p) == b;
    b->PressEnded();
    if (onButton)
        b->Click();
    // A release that ends a button's press belongs to the UI even when it happens away from any
    // graphic.
    return true;
}

void UiSystem::PointerCancel(int64_t id) {
    PointerState* s = FindPointer(id);
    if (!s || !s->down)
        return;
    s->down = false;
    if (Button* b = s->pressed.Get())
        b->PressEnded();
    s->pressed.Reset();
}

void UiSystem::CancelAllPointers() {
    // PointerCancel only clears slots in place and never adds or removes one, which keeps this
    // loop valid.
    for (PointerState& s : m_pointers)
        if (s.down)
            PointerCancel(s.id);
}

}  // namespace ry
