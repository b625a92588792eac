// The UI takes fingers and the mouse from the input layer in the frame's input step.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace ry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A service after the UI in the frame (as the renderer, audio and preferences are).
class LaterService : public Subsystem {
public:
    int polls = 0;
    void OnPollInput() override { ++polls; }
    int Order() const override { return 500; }
};

// A canvas with one button whose window rectangle is (100,100)-(300,160).
struct InputFixture {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    Button* button = nullptr;
    int clicks = 0;
    InputFixture() {
        RectTransform* root = RectTransform::CreateObject("Canvas");
        root->GetGameObject().AddComponent<Canvas>();
        RectTransform* r = RectTransform::CreateObject("Pause", root);
        r->SetAnchors({0, 1}, {0, 1});
        r->SetPivot({0, 1});
        r->SetAnchoredPosition({100, -100});
        r->SetSizeDelta({200, 60});
        r->GetGameObject().AddComponent<Image>();
        button = r->GetGameObject().AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        rt.Step(kFrame);
    }
    void Tap(int64_t id, float x, float y) {
        input.InjectPointer({id, PointerPhase::Began, x, y});
        rt.Step(kFrame);
        input.InjectPointer({id, PointerPhase::Ended, x, y});
        rt.Step(kFrame);
    }
};

}  // namespace

TEST(UiInput, ATapFromTheInputLayerClicksTheButtonUnderIt) {
    InputFixture f;
    EXPECT_EQ(UiSystem::Get().ScreenSize(), Vector2(f.input.ScreenWidth(), f.input.ScreenHeight()));
    f.Tap(1, 150.0f, 130.0f);
    EXPECT_EQ(f.clicks, 1);
    f.Tap(Pointer::kMouseId, 500.0f, 130.0f);  // beside it
    EXPECT_EQ(f.clicks, 1);
}

TEST(UiInput, AFingerHeldOnAButtonShowsItPressedUntilItLifts) {
    InputFixture f;
    f.input.InjectPointer({4, PointerPhase::Began, 150.0f, 130.0f});
    f.rt.StepFrames(3, kFrame);
    EXPECT_TRUE(f.button->IsPressed());
    f.input.InjectPointer({4, PointerPhase::Moved, 700.0f, 500.0f});
    f.rt.Step(kFrame);
    EXPECT_FALSE(f.button->IsPressed());
    f.input.InjectPointer({4, PointerPhase::Ended, 700.0f, 500.0f});
    f.rt.Step(kFrame);
    EXPECT_EQ(f.clicks, 0);
}

// A click handler that starts the game's first tween: its subsystem is created from inside the
// frame's input step.
TEST(UiInput, AClickHandlerMayStartTheFirstTween) {
    InputFixture f;
    LaterService& later = f.rt.GetSubsystem<LaterService>();
    ASSERT_EQ(f.rt.FindSubsystem<TweenSystem>(), nullptr);
    Tween pop;
    Transform* t = &f.button->GetTransform();
    f.button->AddListener([&pop, t] { pop = Tween::ScaleUniform(*t, 1.5f, 0.1f); });
    f.Tap(2, 150.0f, 130.0f);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(later.polls, 2);  // every service still polled once a frame
    f.rt.StepFrames(10, kFrame);
    EXPECT_FALSE(pop.IsActive());
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.5f);
}
