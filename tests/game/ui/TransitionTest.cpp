// The scene fade, frame by frame: the overlay's alpha on every frame end, the frame the scene loads
// in, the canvas surviving the load and going when the fade ends, the overlay covering another
// canvas; and the letter-by-letter text reveal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/Transition.h"
#include "game/ui/TypeWriterEffect.h"

namespace {

// A binary fraction, so the elapsed sums are exact and every frame's alpha is known.
constexpr float kFrame = 0.125f;

struct FadeFrame {
    float alpha;     // overlay alpha after the frame (-1: the canvas is gone)
    bool loadedNow;  // the new scene came in at the end of this frame
};

struct FadeCase {
    const char* name;
    float duration;
    float alphaAtCall;  // alpha right after LoadLevel returns
    std::vector<FadeFrame> frames;
};

class TransitionFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(TransitionFade, AlphaFrameByFrameAndTheLoadWhileCovered) {
    const FadeCase& c = GetParam();
    ry::Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Empty", error)) << error;
    rt.Step(kFrame);
    ry::Ref<ry::GameObject> oldHero(rt.FindObject("Root"));  // of the scene before the load
    ASSERT_TRUE(oldHero);

    game::Transition::LoadLevel("Empty", c.duration, ry::Color(0.2f, 0.0f, 0.4f, 1.0f));
    ry::Ref<ry::GameObject> canvas(game::Transition::Canvas());
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->Name(), "TransitionCanvas");
    EXPECT_EQ(canvas->GetComponent<ry::Canvas>()->SortingOrder(), game::Transition::kSortingOrder);
    ASSERT_NE(game::Transition::Overlay(), nullptr);
    EXPECT_FLOAT_EQ(game::Transition::Overlay()->Alpha(), c.alphaAtCall);
    EXPECT_TRUE(game::Transition::IsFading());
    EXPECT_EQ(game::Transition::FadingTo(), "Empty");
    // the overlay is the canvas's first child, the fade's own object the last
    const ry::Transform& ct = canvas->GetTransform();
    ASSERT_EQ(ct.ChildCount(), 2);
    EXPECT_EQ(&ct.GetChild(0)->GetGameObject(), &game::Transition::Overlay()->GetGameObject());
    EXPECT_EQ(ct.GetChild(1)->GetGameObject().Name(), "Transition");

    bool loaded = false;
    for (size_t f = 0; f < c.frames.size(); ++f) {
        rt.Step(kFrame);
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const bool loadedNow = !loaded && !oldHero;
        EXPECT_EQ(loadedNow, c.frames[f].loadedNow);
        loaded = loaded || loadedNow;
        if (c.frames[f].alpha < 0.0f) {
            EXPECT_FALSE(canvas);
        } else {
            ASSERT_TRUE(canvas);
            ASSERT_NE(game::Transition::Overlay(), nullptr);
            EXPECT_FLOAT_EQ(game::Transition::Overlay()->Alpha(), c.frames[f].alpha);
        }
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(rt.ActiveScene().Name(), "Empty");
    EXPECT_FALSE(game::Transition::IsFading());
    EXPECT_EQ(rt.FindObject("TransitionCanvas"), nullptr);
    EXPECT_EQ(rt.FindObject("Transition"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Transition, TransitionFade,
    ::testing::Values(
        // duration 0: covered at once, the load after one frame end, cleared one frame end later
        FadeCase{"DurationZero", 0.0f, 1.0f, {{0.0f, true}, {-1.0f, false}}},
        // 1 s at 1/8 s frames: 0.5 s out in four steps, one covered frame end, the load, 0.5 s back
        FadeCase{"OneSecond",
                 1.0f,
                 0.25f,
                 {{0.5f, false},
                  {0.75f, false},
                  {1.0f, false},
                  {1.0f, false},
                  {0.75f, true},
                  {0.5f, false},
                  {0.25f, false},
                  {0.0f, false},
                  {0.0f, false},
                  {-1.0f, false}}}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

TEST(Transition, TheOverlayCoversEveryOtherCanvasAndTakesThePointer) {
    ry::Runtime rt;
    ry::UiSystem& ui = ry::UiSystem::Get();
    ui.SetScreenSize(1280.0f, 720.0f);
    // a HUD-like canvas with a high sorting order and a full-screen button image
    ry::RectTransform* hud = ry::RectTransform::CreateObject("Hud");
    hud->GetGameObject().AddComponent<ry::Canvas>()->SetSortingOrder(100);
    ry::RectTransform* panel = ry::RectTransform::CreateObject("Panel", hud);
    panel->GetGameObject().AddComponent<ry::Image>();
    panel->StretchToParent();
    rt.Step(kFrame);
    ASSERT_EQ(ui.Raycast({640.0f, 360.0f}), &panel->GetGameObject());

    game::Transition::LoadLevel("Empty", 1.0f, ry::Color::Black());
    rt.Step(kFrame);
    ASSERT_NE(game::Transition::Overlay(), nullptr);
    EXPECT_EQ(ui.Raycast({640.0f, 360.0f}), &game::Transition::Overlay()->GetGameObject());
    EXPECT_EQ(ui.Raycast({2.0f, 2.0f}), &game::Transition::Overlay()->GetGameObject());
}

TEST(Transition, ASecondFadeReplacesTheCanvasAndTheFirstEndsIt) {
    ry::Runtime rt;
    rt.Step(kFrame);
    game::Transition::LoadLevel("Empty", 0.0f, ry::Color::Black());
    ry::Ref<ry::GameObject> first(game::Transition::Canvas());
    game::Transition::LoadLevel("Empty", 1.0f, ry::Color::White());
    ry::Ref<ry::GameObject> second(game::Transition::Canvas());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    rt.Step(kFrame);  // the first fade loads
    rt.Step(kFrame);  // and ends, taking the newer canvas with it
    EXPECT_FALSE(second);
    EXPECT_FALSE(game::Transition::Canvas());
    EXPECT_EQ(rt.ActiveScene().Name(), "Empty");
}

// ---- text reveal ----

struct RevealRun {
    std::vector<std::string> shown;  // the text element after each frame, when it changed
    std::vector<float> at;           // level time of each change
};

RevealRun Reveal(const std::string& fullText, float delay, int frames) {
    RevealRun run;
    ry::Runtime rt;
    ry::RectTransform* rect = ry::RectTransform::CreateObject("Story");
    ry::Text* text = rect->GetGameObject().AddComponent<ry::Text>();
    text->SetText("designer text");
    auto* effect = rect->GetGameObject().AddComponent<game::TypeWriterEffect>();
    effect->delay = delay;
    effect->fullText = fullText;
    std::string last = text->GetText();
    for (int i = 0; i < frames; ++i) {
        rt.Step(kFrame);
        if (text->GetText() != last) {
            last = text->GetText();
            run.shown.push_back(last);
            run.at.push_back(ry::Time::TimeSinceLevelLoad());
        }
        EXPECT_EQ(effect->currentText, text->GetText() == "designer text" ? "" : text->GetText());
    }
    return run;
}

TEST(TypeWriterEffect, RevealsOneCharacterPerDelayAndEndsOnTheWholeText) {
    // "" first (the element is cleared), then one more character every 0.25 s; the last
    // character comes n x delay after the start.
    const RevealRun run = Reveal("Héro", 0.25f, 20);
    const std::vector<std::string> expected = {"", "H", "Hé", "Hér", "Héro"};
    EXPECT_EQ(run.shown, expected);
    ASSERT_EQ(run.at.size(), expected.size());
    for (size_t i = 0; i < run.at.size(); ++i)
        EXPECT_FLOAT_EQ(run.at[i], kFrame + 0.25f * static_cast<float>(i)) << i;
}

TEST(TypeWriterEffect, AnEmptyTextShowsNothingAndLeavesTheElementAlone) {
    const RevealRun run = Reveal("", 0.25f, 8);
    EXPECT_TRUE(run.shown.empty());
}

}  // namespace
