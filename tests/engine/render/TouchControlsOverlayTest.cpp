/*
 * Checks how the on-screen stick and buttons become textured quads, and where those quads land in
 * the full overlay. TouchControls holds the layout and the finger state;
 * TouchControlsOverlay::Build reads it and returns quads in a fixed order, the stick's three first
 * and then three for each button, so the tests pick parts out by index. The last test goes one
 * level up, where Renderer joins the UI's quads, the controls' quads and an extra list into one
 * vertex array, later ones drawn on top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Renderer.h"
#include "engine/render/TouchControlsOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace ry;

namespace {

Vector2 Centre(const UiQuad& q) {
    return {(q.x0 + q.x1) * 0.5f, (q.y0 + q.y1) * 0.5f};
}

// Reads the alpha of the texel under (u, v): rows of width texels, four bytes each, alpha in the
// fourth. The min keeps u or v of 1 inside the texture, so at width 64 a u of 1 gives 64 and is
// brought back to 63. Only the upper end is clamped, so u and v must not be negative.
uint8_t AlphaAt(const UiTexture& t, float u, float v) {
    const int x = std::min(t.width - 1, static_cast<int>(u * static_cast<float>(t.width)));
    const int y = std::min(t.height - 1, static_cast<int>(v * static_cast<float>(t.height)));
    return t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 + 3];
}

}  // namespace

TEST(RenderTouchControls, StickAndButtonsAreDrawnWhereTheLayoutPutsThem) {
    TouchControls controls;
    controls.SetScreen(1280.0f, 720.0f);
    TouchControlsOverlay overlay;
    const std::vector<UiQuad>& quads = overlay.Build(controls).quads;
    // Also guards the indexing below, which reaches up to quads[11].
    ASSERT_EQ(12u, quads.size());  // stick: base, ring, knob; each button: fill, ring, symbol

    const TouchControls::PixelCircle stick = controls.StickPixels();
    EXPECT_NEAR(0.0f, Math::Distance(Vector3(Centre(quads[0]), 0), Vector3(stick.centre, 0)), 1e-3f);
    EXPECT_NEAR(stick.radius * 2.0f, quads[0].x1 - quads[0].x0, 1e-3f);
    for (int b = 0; b < kTouchButtonCount; ++b) {
        SCOPED_TRACE(b);
        const TouchControls::PixelCircle c = controls.ButtonPixels(static_cast<TouchButton>(b));
        for (int k = 0; k < 3; ++k) {
            // Skips the stick's three quads, then three per earlier button: the ring (k = 1) of
            // button 2 is at 3 + 6 + 1 = 10.
            const UiQuad& q = quads[static_cast<size_t>(3 + b * 3 + k)];
            EXPECT_NEAR(c.centre.x, Centre(q).x, 1e-3f);
            EXPECT_NEAR(c.centre.y, Centre(q).y, 1e-3f);
            ASSERT_NE(nullptr, q.texture);
        }
        EXPECT_GT(c.centre.x, 640.0f);  // under the right thumb
    }
    EXPECT_LT(stick.centre.x, 640.0f);  // under the left thumb
    // Each button has a colour of its own.
    EXPECT_NE(quads[3].color, quads[6].color);
    EXPECT_NE(quads[6].color, quads[9].color);
}

TEST(RenderTouchControls, NothingIsDrawnWhileTheControlsAreHidden) {
    struct Case {
        const char* what;
        bool enabled;
        bool gamepad;
        size_t quads;
    };
    // Either switch alone is enough to empty the list. No screen size is set, as only the number
    // of quads matters here.
    const Case cases[] = {
        {"shown", true, false, 12}, {"switched off", false, false, 0}, {"gamepad in use", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchControls controls;
        controls.SetEnabled(c.enabled);
        controls.SetGamepadInUse(c.gamepad);
        TouchControlsOverlay overlay;
        EXPECT_EQ(c.quads, overlay.Build(controls).quads.size());
    }
}

TEST(RenderTouchControls, APressedButtonLightsUpAndTheKnobFollowsTheFinger) {
    TouchControls controls;
    controls.SetScreen(1280.0f, 720.0f);
    TouchControlsOverlay overlay;
    // Both resting values are copied out before the touch, because the same overlay is built again
    // afterwards.
    const float restingAlpha = overlay.Build(controls).quads[3].color.a;
    const Vector2 knobAtRest = Centre(overlay.Build(controls).quads[2]);

    const TouchControls::PixelCircle x = controls.ButtonPixels(TouchButton::X);
    const TouchControls::PixelCircle stick = controls.StickPixels();
    // Two fingers land in the same update, one on the middle of X, the other on the right edge of
    // the stick, a full radius from its centre.
    std::vector<Pointer> fingers = {{1, x.centre.x, x.centre.y, PointerPhase::Began, false},
                                    {2, stick.centre.x + stick.radius, stick.centre.y, PointerPhase::Began, false}};
    controls.Update(fingers);
    ASSERT_TRUE(controls.IsPressed(TouchButton::X));
    const std::vector<UiQuad>& quads = overlay.Build(controls).quads;
    EXPECT_GT(quads[3].color.a, restingAlpha);
    EXPECT_EQ(restingAlpha, quads[6].color.a);  // O untouched
    // The finger is a whole radius out, but half a radius is enough to pass, so the test does not
    // fix how far the knob may travel.
    EXPECT_GT(Centre(quads[2]).x, knobAtRest.x + stick.radius * 0.5f);
}

TEST(RenderTouchControls, ShapesAreSolidInsideAndClearOutside) {
    TouchControls controls;
    TouchControlsOverlay overlay;
    const std::vector<UiQuad>& quads = overlay.Build(controls).quads;
    const UiTexture& disc = *quads[0].texture;
    const UiTexture& ring = *quads[1].texture;
    // The first button's quads start at 3, so its symbol, the third of them, is at 5.
    const UiTexture& cross = *quads[5].texture;
    EXPECT_EQ(255, AlphaAt(disc, 0.5f, 0.5f));
    // This corner point is about 0.69 from the middle, well outside a disc of radius 0.5.
    EXPECT_EQ(0, AlphaAt(disc, 0.01f, 0.01f));
    EXPECT_EQ(0, AlphaAt(ring, 0.5f, 0.5f));
    // 0.47 above the middle, which must fall within the ring's band.
    EXPECT_EQ(255, AlphaAt(ring, 0.5f, 0.03f));
    EXPECT_EQ(255, AlphaAt(cross, 0.5f, 0.5f));
    // Straight above the middle, where a diagonal cross leaves a gap between its arms.
    EXPECT_EQ(0, AlphaAt(cross, 0.5f, 0.2f));
    EXPECT_NE(disc.id, ring.id);
    EXPECT_NE(0u, disc.id);
}

TEST(RenderTouchControls, TheOverlayStacksUiThenControlsThenExtraLists) {
    Runtime rt;
    Renderer& renderer = rt.GetSubsystem<Renderer>();
    EXPECT_EQ(0, renderer.BuildOverlay().QuadCount());  // no input system, no UI: nothing

    // Asking for the subsystem is enough to bring the controls into the overlay; the returned
    // reference is not needed.
    rt.GetSubsystem<InputSystem>();
    EXPECT_EQ(12, renderer.BuildOverlay().QuadCount());

    RectTransform* root = RectTransform::CreateObject("Canvas");
    root->GetGameObject().AddComponent<Canvas>();
    RectTransform* panel = RectTransform::CreateObject("Panel", root);
    panel->SetSizeDelta({100.0f, 50.0f});
    panel->GetGameObject().AddComponent<Image>();
    UiSystem::Get().SetScreenSize(1280.0f, 720.0f);
    // No frame is stepped in this test, so the layout is run by hand. The panel is 100 wide on a
    // 1280 screen, so it starts at (1280 - 100) / 2 = 590.
    UiSystem::Get().LayoutNow();
    ASSERT_FALSE(UiSystem::Get().DrawList().quads.empty());

    UiDrawList extra;
    UiQuad q;
    q.x1 = 10.0f;
    q.y1 = 10.0f;
    extra.quads.push_back(q);
    // The renderer is given a pointer to a local list, so the list has to stay alive until the
    // slot is cleared below.
    renderer.SetOverlay(0, &extra);
    const OverlayBuilder& overlay = renderer.BuildOverlay();
    const int uiQuads = static_cast<int>(UiSystem::Get().DrawList().quads.size());
    EXPECT_EQ(12 + uiQuads + 1, overlay.QuadCount());
    // The UI first (the panel, centred: its left edge at 590), then the controls over it (the HUD's
    // full-screen blood never hides them), the extra list last, on top.
    EXPECT_FLOAT_EQ(590.0f, overlay.Vertices()[0].position.x);
    TouchControlsOverlay alone;
    const std::vector<UiQuad>& controls = alone.Build(rt.GetSubsystem<InputSystem>().Controls()).quads;
    ASSERT_FALSE(controls.empty());
    // Each quad takes four vertices, so the controls' first vertex comes after uiQuads * 4 of the
    // UI's.
    EXPECT_FLOAT_EQ(controls[0].x0, overlay.Vertices()[static_cast<size_t>(uiQuads) * 4].position.x);
    // The last quad drawn (on top) is the extra list's.
    EXPECT_FLOAT_EQ(10.0f, overlay.Vertices()[overlay.Vertices().size() - 2].position.x);
    // A null list clears the slot, and the count drops by the one extra quad.
    renderer.SetOverlay(0, nullptr);
    EXPECT_EQ(12 + uiQuads, renderer.BuildOverlay().QuadCount());
}
