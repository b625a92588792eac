// Draws small scenes for real, through SDL's offscreen (EGL) video driver, and checks pixels.
// Skipped where no OpenGL 3.3 context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextureImage.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

using namespace ry;

namespace {

// The sample points in the tests are picked for this size, whose middle is (80, 60). Changing it
// moves the shapes under the fixed pixel numbers.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// SetUp opens a hidden window and then builds a camera and a light. A test adds its objects, calls
// Draw to step one frame and copy it into pixels, and reads single pixels through At. gtest makes
// a new fixture for each test, so neither the scene nor the renderer's counts carry over.
class RenderOffscreen : public testing::Test {
protected:
    void SetUp() override {
        // Set before the window is opened, so that SDL finds the driver name when it starts its
        // video part. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        config.vsync = false;
        config.msaaSamples = 0;
        std::string error;
        window = Window::Open(config, error);
        // Skipping returns from SetUp at once: the scene is not built and the test body does not
        // run, but TearDown still does.
        if (!window)
            GTEST_SKIP() << "no OpenGL context can be made here: " << error;

        // Camera 6 units behind the origin looking along +Z; the light travels the same way, so
        // faces turned to the camera are fully lit and faces turned away get ambient only.
        GameObject* cam = rt.CreateGameObject("camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0.0f, 0.0f, -6.0f});
        Camera* camera = cam->AddComponent<Camera>();
        // Pure blue background: a pixel with high blue and almost no red or green shows that
        // nothing was drawn there.
        camera->backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
        Light* light = rt.CreateGameObject("sun")->AddComponent<Light>();
        // The dim ambient keeps unlit faces near a tenth of their colour, far below the threshold
        // of 200 that the tests use for a lit face.
        light->ambientColor = Color(0.1f, 0.1f, 0.1f, 1.0f);
    }
    // Closes the window while the Runtime is still alive. After a skipped SetUp the pointer is
    // empty and reset does nothing.
    void TearDown() override { window.reset(); }

    // With the default size of 2 a box at the origin spans -1 to 1 on each axis, which puts its
    // front face 5 units from the camera.
    MeshRenderer* Box(const Vector3& at, const Material* m, float size = 2.0f) {
        GameObject* o = rt.CreateGameObject("box");
        o->GetTransform().SetPosition(at);
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        r->size = Vector3(size);
        r->SetMaterial(m);
        return r;
    }
    // Steps the Runtime by a sixtieth of a second, which also draws the frame, then copies that
    // frame out. The size checks matter because At computes its offsets from width.
    void Draw() {
        rt.Step(1.0f / 60.0f);
        ASSERT_TRUE(Renderer::ReadLastFrame(pixels, width, height));
        ASSERT_EQ(kWidth, width);
        ASSERT_EQ(kHeight, height);
    }
    Pixel At(int x, int y) const {
        // Rows are stored one after another from the top, four bytes a pixel: (80, 60) gives (60 *
        // 160 + 80) * 4 = 38720. There is no range check, so x and y must lie inside the frame and
        // Draw must have run.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    Runtime rt;
    std::unique_ptr<Window> window;
    // Holds the frame of the latest Draw; a second Draw in the same test replaces it.
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

}  // namespace

TEST_F(RenderOffscreen, ASceneAheadLandsInTheMiddleAndPlusXToTheRight) {
    Material red("Red", ShaderKind::Lit);
    red.SetColor("_Color", Color(1.0f, 0.0f, 0.0f, 1.0f));
    // Unlit, so the green check does not depend on the light, while the red box has to be lit
    // properly to pass.
    Material green("Green", ShaderKind::Unlit);
    green.SetColor("_Color", Color(0.0f, 1.0f, 0.0f, 1.0f));
    Box({0.0f, 0.0f, 0.0f}, &red);
    Box({3.0f, 0.0f, 0.0f}, &green);
    Draw();

    const Pixel centre = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);  // the lit front face, not the dark back faces of a wrongly wound box
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    // x = 140 is 60 pixels right of the middle and x = 20, used below, 60 pixels left of it. A
    // mirrored picture would swap green and background.
    const Pixel right = At(140, kHeight / 2);
    EXPECT_GT(right.g, 200);
    EXPECT_LT(right.r, 40);
    const Pixel left = At(20, kHeight / 2);  // nothing at -X: the background
    EXPECT_GT(left.b, 200);
    EXPECT_LT(left.g, 40);
    const Pixel top = At(kWidth / 2, 5);
    EXPECT_GT(top.b, 200);
    // Draw ran once and each of the two boxes takes one draw call.
    EXPECT_EQ(1, Renderer::Current().FramesDrawn());
    EXPECT_EQ(2, Renderer::Current().DrawCallsLastFrame());
}

TEST_F(RenderOffscreen, HalfFadedThingsBlendWithWhatIsBehindAndFullyFadedOnesVanish) {
    Material ghost("Ghost", ShaderKind::Transparent);
    MeshRenderer* half = Box({-3.0f, 0.0f, 0.0f}, &ghost);
    // Both renderers start from the same ghost material but get different alphas, 0.5 here and 0
    // below. The expected pixels need each change to stay with its own renderer, so GetMaterial
    // must not hand out the shared one.
    half->GetMaterial()->SetColor("_Color", Color(1.0f, 1.0f, 1.0f, 0.5f));

    // A whole figure faded out through its SkinnedMeshRenderer.
    GameObject* root = rt.CreateGameObject("figure");
    SkinnedMeshRenderer* skin = root->AddComponent<SkinnedMeshRenderer>();
    GameObject* bone = rt.CreateGameObject("body", &root->GetTransform());
    // The part gets no material of its own. It is expected to fade with the one set on the
    // SkinnedMeshRenderer of its parent.
    MeshRenderer* part = bone->AddComponent<MeshRenderer>();
    part->figurePart = true;
    part->size = Vector3(2.0f);
    part->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    skin->SetMaterial(&ghost);
    skin->GetMaterial()->SetColor("_Color", Color(1.0f, 1.0f, 1.0f, 0.0f));
    Draw();

    const Pixel blended = At(20, kHeight / 2);
    // Half white over blue gives 0.5 * 255 + 0.5 * 0, about 128, in red and green, while blue
    // stays at 0.5 * 255 + 0.5 * 255 = 255.
    EXPECT_NEAR(128, blended.r, 12);
    EXPECT_NEAR(128, blended.g, 12);
    EXPECT_GT(blended.b, 240);
    const Pixel centre = At(kWidth / 2, kHeight / 2);  // the faded figure: background only
    EXPECT_LT(centre.r, 20);
    EXPECT_GT(centre.b, 240);

    // Changing the material after a frame has been drawn must show in the next one. White leaves
    // the part's own red as it is.
    skin->GetMaterial()->SetColor("_Color", Color::White());
    Draw();
    EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 200);  // fully back, tinted red by the part's colour
}

TEST_F(RenderOffscreen, ParticlesShowAsGlowingDots) {
    GameObject* o = rt.CreateGameObject("sparks");
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // A point shape and zero speed keep the emitted particle on the emitter at the origin, so it
    // lands in the middle of the picture.
    ps->shape = ParticleShape::Point;
    ps->startSpeed = {0.0f, 0.0f};
    ps->startSize = {2.0f, 2.0f};
    ps->startColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
    // The particle is added at once, so the single frame that follows already shows it.
    ps->Emit(1);
    Draw();
    // The background has neither red nor green, so both channels must come from the particle. Blue
    // would prove nothing here.
    const Pixel centre = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);  // yellow added to blue
    EXPECT_GT(centre.g, 200);
    const Pixel edge = At(kWidth / 2, 5);
    EXPECT_LT(edge.r, 20);
}

TEST_F(RenderOffscreen, TheUiOverlayDrawsOnTopInWindowPixels) {
    Material red("Red", ShaderKind::Unlit);
    red.SetColor("_Color", Color(1.0f, 0.0f, 0.0f, 1.0f));
    Box({0.0f, 0.0f, 0.0f}, &red);

    // Two pixels of four bytes each: rgba must hold width * height * 4 = 8 values.
    UiTexture checker;
    checker.id = 4242;
    checker.width = 2;
    checker.height = 1;
    checker.rgba = {0, 255, 0, 255, 255, 255, 255, 255};  // green then white
    UiDrawList list;
    UiQuad plain;
    plain.x0 = 0.0f, plain.y0 = 0.0f, plain.x1 = 20.0f, plain.y1 = 10.0f;
    plain.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    list.quads.push_back(plain);
    UiQuad textured;
    // The quad is centred on the middle of the window and covers x from 60 to 100, so the two
    // texture pixels meet at x = 80. The samples at 65 and 95 stay well away from that seam.
    textured.x0 = 60.0f, textured.y0 = 50.0f, textured.x1 = 100.0f, textured.y1 = 70.0f;  // over the box
    textured.texture = &checker;
    list.quads.push_back(textured);
    Renderer::Current().SetOverlay(0, &list);
    Draw();
    // The overlay was handed over by address, so it is taken away again before the local list and
    // texture go out of scope.
    Renderer::Current().SetOverlay(0, nullptr);

    // The scene has just a red box on blue, so white in this corner can come from the plain quad
    // alone.
    const Pixel corner = At(5, 5);
    EXPECT_GT(corner.r, 240);
    EXPECT_GT(corner.g, 240);
    EXPECT_GT(corner.b, 240);
    const Pixel leftHalf = At(65, 60);  // the texture's first (green) pixel
    EXPECT_GT(leftHalf.g, 200);
    EXPECT_LT(leftHalf.r, 60);
    const Pixel rightHalf = At(95, 60);
    // Red tells white from the green half; blue tells it from the red box underneath.
    EXPECT_GT(rightHalf.r, 200);
    EXPECT_GT(rightHalf.b, 200);
}

TEST_F(RenderOffscreen, ScreenshotsWriteTheLastFrameAsAPng) {
    Material red("Red", ShaderKind::Unlit);
    red.SetColor("_Color", Color(1.0f, 0.0f, 0.0f, 1.0f));
    Box({0.0f, 0.0f, 0.0f}, &red);
    // The second box makes the picture differ between top and bottom, without which an upside-down
    // file would go unnoticed.
    Box({0.0f, 2.5f, 0.0f}, &red, 1.0f);  // above the middle: near the top of the picture
    Draw();
    const std::string path = (std::filesystem::temp_directory_path() / "ryvane-render-shot.png").string();
    // Clears a leftover of an earlier run, so a successful read below proves that this call wrote
    // the file.
    std::filesystem::remove(path);
    ASSERT_TRUE(Renderer::SaveScreenshot(path));
    int w = 0, h = 0;
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(TextureImage::ReadFile(path, image, w, h, error)) << error;
    EXPECT_EQ(kWidth, w);
    EXPECT_EQ(kHeight, h);
    // Picks the first of the four bytes of a pixel, in the same row by row layout as At.
    auto redAt = [&](int x, int y) { return image[static_cast<size_t>(y * w + x) * 4]; };
    EXPECT_GT(redAt(kWidth / 2, kHeight / 2), 200);
    // In an upside-down file the small box would sit around row 106 (119 - 13), making this sample
    // blue and the one at row 100 suspect.
    EXPECT_GT(redAt(kWidth / 2, 13), 200);  // rows run top to bottom in the file
    EXPECT_LT(redAt(kWidth / 2, 100), 20);
    // Byte 3 is the alpha of the top left pixel: the file must be opaque.
    EXPECT_EQ(255, image[3]);
    std::filesystem::remove(path);

    LogCapture log;
    // The directory does not exist, so the write fails. That has to end in a false result and a
    // log message.
    EXPECT_FALSE(Renderer::SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(log.Contains("cannot write the screenshot"));
}

// The game's sword trail (its content material on an arc) over a black background: a ribbon that is
// bright where the blade is and fades along its length and towards its inner edge, never a patch of
// one flat colour.
TEST_F(RenderOffscreen, ASwordTrailFadesAlongItsLengthAndNoLargeAreaIsOneFlatColour) {
    // The trail is additive, and adding to black leaves just the trail's own light in the pixels.
    Camera::Main()->backgroundColor = Color::Black();
    const Material* trail = Material::Load("trail");
    ASSERT_NE(nullptr, trail);
    ASSERT_EQ(ShaderKind::Additive, trail->Kind());
    GameObject* o = rt.CreateGameObject("trail");
    o->GetTransform().SetPosition({0.0f, -1.5f, 0.0f});
    // Turning by -90 degrees about X takes the ribbon's +Y side to -Z, where the camera is, and
    // the middle of the arc from +Z to straight up.
    o->GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // the ribbon stands up, facing the camera
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->mesh = MeshKind::Arc;
    // An outer diameter of 6 and a sweep of 160 degrees. With a radius of 3 and the object at y =
    // -1.5, the top of the arc reaches y = 1.5, so the ribbon sits around the middle of the view.
    r->size = Vector3(6.0f, 160.0f, 6.0f);
    r->color = Color(0.75f, 0.88f, 1.0f, 1.0f);
    r->SetMaterial(trail);
    Draw();

    struct Lit {
        int x, y, luminance, r, g, b;
    };
    std::vector<Lit> lit;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = At(x, y);
            // A whole-number brightness in which green weighs most. The renderer's colour at full
            // strength is about (191, 224, 255), giving (573 + 1344 + 255) / 10 = 217.
            const int lum = (p.r * 3 + p.g * 6 + p.b) / 10;
            // Leaves out the black background and the faintest remains of the fade.
            if (lum > 6)
                lit.push_back({x, y, lum, p.r, p.g, p.b});
        }
    // Besides catching a missing trail, this stops the test before the ratios and column limits
    // below are worked out from too few pixels.
    ASSERT_GT(lit.size(), 400u) << "the trail is hardly drawn";
    // No large area of one colour: the most common exact colour covers under a fifth of the trail.
    std::map<int, int> colours;
    int brightest = 0;
    for (const Lit& l : lit) {
        // Packs the three channels into one key, eight bits each, so two pixels count as the same
        // colour when all channels are equal: (255, 128, 0) becomes 0xFF8000.
        ++colours[(l.r << 16) | (l.g << 8) | l.b];
        brightest = std::max(brightest, l.luminance);
    }
    int largest = 0;
    for (const auto& [colour, count] : colours)
        largest = std::max(largest, count);
    // With 1000 lit pixels the limit is 200, so the commonest colour may cover at most 199.
    EXPECT_LT(largest, static_cast<int>(lit.size()) / 5) << colours.size() << " colours";
    EXPECT_GT(colours.size(), 40u);
    EXPECT_GT(brightest, 150) << "the blade's edge is not bright";
    // Along its length: one end of the ribbon (the leftmost or rightmost lit columns) is far dimmer
    // than the other.
    int minX = width, maxX = 0;
    for (const Lit& l : lit) {
        minX = std::min(minX, l.x);
        maxX = std::max(maxX, l.x);
    }
    // A fifth of the lit width, but at least one column. With lit columns 30 to 130 the band is
    // 20: the left end takes 30 to 49 and the right end 111 to 130.
    const int band = std::max(1, (maxX - minX) / 5);
    double left = 0.0, right = 0.0;
    int nLeft = 0, nRight = 0;
    for (const Lit& l : lit) {
        if (l.x < minX + band) {
            left += l.luminance;
            ++nLeft;
        } else if (l.x > maxX - band) {
            right += l.luminance;
            ++nRight;
        }
    }
    // Both ends need pixels, as the sums are divided by these counts.
    ASSERT_GT(nLeft, 0);
    ASSERT_GT(nRight, 0);
    left /= nLeft;
    right /= nRight;
    // Which end is the bright one is left open; the brighter just has to average more than three
    // times the dimmer.
    EXPECT_GT(std::max(left, right), 3.0 * std::min(left, right)) << "ends " << left << " and " << right;
}

// Uses plain TEST and not the fixture, so no window is opened here. The fixture's TearDown closes
// its own, so the order of the tests does not matter.
TEST(RenderScreenshot, WithoutAWindowThereIsNothingToSave) {
    Runtime rt;
    LogCapture log;
    EXPECT_FALSE(Renderer::SaveScreenshot("never.png"));
    EXPECT_TRUE(log.Contains("there is no window"));
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST_F(RenderOffscreen, TouchControlsShowInTheirCornersAndTheInputLayerLearnsTheWindowSize) {
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    // On black, the colour differences measured below come from the controls alone.
    Camera::Main()->backgroundColor = Color::Black();
    // The input layer is asked for its screen size after a frame has been stepped with the window
    // open.
    Draw();
    EXPECT_EQ(static_cast<float>(kWidth), input.ScreenWidth());
    EXPECT_EQ(static_cast<float>(kHeight), input.ScreenHeight());

    const TouchControls& controls = input.Controls();
    // Reads a pixel 0.6 of the radius to the right of a button's centre: inside the circle, but
    // away from its middle. With a radius of 20 that is 12 pixels.
    auto inside = [&](TouchButton b) {
        const TouchControls::PixelCircle c = controls.ButtonPixels(b);
        return At(static_cast<int>(c.centre.x + c.radius * 0.6f), static_cast<int>(c.centre.y));
    };
    const Pixel x = inside(TouchButton::X);
    // Compares two channels of one pixel instead of testing a fixed value, so the check is about
    // hue and not exact brightness.
    EXPECT_GT(x.b, x.r + 40);  // blue X
    const Pixel o = inside(TouchButton::O);
    EXPECT_GT(o.r, o.b + 40);  // red O
    const Pixel roll = inside(TouchButton::Roll);
    EXPECT_GT(roll.g, roll.r + 40);  // green roll
    const TouchControls::PixelCircle stick = controls.StickPixels();
    EXPECT_GT(At(static_cast<int>(stick.centre.x), static_cast<int>(stick.centre.y)).g, 60);  // the knob
    EXPECT_LT(stick.centre.x, kWidth / 2);
    EXPECT_GT(controls.ButtonPixels(TouchButton::X).centre.x, kWidth / 2);

    // The layout can still be asked for while the controls are hidden, which is how the last check
    // finds the spot where the button was.
    input.Controls().SetEnabled(false);
    Draw();
    EXPECT_LT(inside(TouchButton::O).r, 10);  // hidden: background only
}

TEST(RenderFirstFrame, TheUiHasItsFinalScaleOnTheFirstFrameOfALargeWindow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The program makes its input system after the window; tests and tools may make it before.
    for (const bool inputFirst : {false, true}) {
        SCOPED_TRACE(inputFirst ? "input system made before the window" : "input system made after the window");
        Runtime rt;
        // Asking for the subsystem is enough to make it, here before a window exists.
        if (inputFirst)
            rt.GetSubsystem<InputSystem>();
        RectTransform* root = RectTransform::CreateObject("HUD");
        // The canvas is made before the window opens, so it cannot know the window's size yet and
        // has to pick it up during the first step.
        Canvas* canvas = root->GetGameObject().AddComponent<Canvas>();  // made for 1280 x 720
        RectTransform* panel = RectTransform::CreateObject("Panel", root);
        panel->SetSizeDelta({100.0f, 50.0f});
        panel->GetGameObject().AddComponent<Image>();
        WindowConfig config;
        config.width = 2560;
        config.height = 1440;
        config.hidden = true;
        config.vsync = false;
        config.msaaSamples = 0;
        std::string error;
        // Declared after the Runtime, so at the end of each pass the window closes first and the
        // next pass starts with neither.
        std::unique_ptr<Window> window = Window::Open(config, error);
        if (!window)
            GTEST_SKIP() << "no OpenGL context can be made here: " << error;
        const TouchControls& controls = rt.GetSubsystem<InputSystem>().Controls();
        // One step and no more: a scale that settles a frame late would fail the checks below.
        rt.Step(1.0f / 60.0f);
        // 2560 / 1280 and 1440 / 720 are both 2, so the panel's width of 100 becomes 200 window
        // pixels.
        EXPECT_FLOAT_EQ(2.0f, canvas->ScaleFactor());  // twice the reference in both directions
        EXPECT_FLOAT_EQ(200.0f, panel->ScreenRect().Width());
        EXPECT_EQ(2560.0f, controls.ScreenWidth());
        EXPECT_EQ(1440.0f, controls.ScreenHeight());
    }
}
