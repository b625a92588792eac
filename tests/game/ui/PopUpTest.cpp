// The HUD's message pop-ups: the skill banner swells and fades out, the hit counter bounces up and
// stays; both then switch themselves off and pop again the next time they are switched on.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SkillMessageFadeOut.h"
#include "game/ui/TextScaleChange.h"

namespace {

// Plays the two pop-up components at a fixed 1/60 s step and measures scale, alpha and the time
// until they switch off. The fixture holds the runtime, builds a switched-off image for a
// component to sit on and reads the values back. Each test steps one frame while the object is off
// and then activates it, which is what starts a pop.
constexpr float kFrame = 1.0f / 60.0f;

class PopUpScene : public testing::Test {
protected:
    // The object is handed out switched off, so a component added to it does not start to play
    // before the test activates it. Each call makes a canvas of its own.
    ry::GameObject* Message(const char* name) {
        ry::RectTransform* canvas = ry::RectTransform::CreateObject("Canvas");
        canvas->GetGameObject().AddComponent<ry::Canvas>();
        ry::RectTransform* rect = ry::RectTransform::CreateObject(name, canvas);
        rect->GetGameObject().AddComponent<ry::Image>();
        rect->GetGameObject().SetActive(false);
        return &rect->GetGameObject();
    }
    float ScaleOf(ry::GameObject* o) const { return o->GetTransform().LocalScale().x; }
    float AlphaOf(ry::GameObject* o) const { return o->GetComponent<ry::Image>()->Alpha(); }
    // Seconds (by frames) until `o` switches itself off; -1 if not within `limit` seconds.
    float SecondsUntilOff(ry::GameObject* o, float limit = 10.0f) {
        // The state is read before each step: an object already off gives 0, and one that goes off
        // during the third step gives 3/60 = 0.05 s.
        for (int n = 0; n * kFrame < limit; ++n) {
            if (!o->ActiveSelf())
                return n * kFrame;
            rt.Step(kFrame);
        }
        return -1.0f;
    }

    ry::Runtime rt;
};

}  // namespace

TEST_F(PopUpScene, TheSkillBannerSwellsFadesOutAndSwitchesItselfOffEachTimeItIsShown) {
    ry::GameObject* banner = Message("Skill");
    banner->AddComponent<game::SkillMessageFadeOut>();
    rt.Step(kFrame);
    // The second round starts from what the first left behind, so it fails if scale, alpha or the
    // timer were not put back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        banner->SetActive(true);
        rt.StepFrames(13, kFrame);  // the swell (0.2 s) is over
        EXPECT_NEAR(1.2f, ScaleOf(banner), 1e-3f);
        EXPECT_GT(AlphaOf(banner), 0.9f);
        // 73 frames have run by now, about 1.22 s: 0.2 s of swell and 1.02 s of fade. That leaves
        // about 0.98 s of the 2.2 s for the check below.
        rt.StepFrames(60, kFrame);  // halfway through the 2 s fade
        EXPECT_GT(AlphaOf(banner), 0.1f);
        EXPECT_LT(AlphaOf(banner), 0.9f);
        const float off = SecondsUntilOff(banner);
        EXPECT_NEAR(1.0f, off, 0.1f) << "2.2 s after it was switched on";
        EXPECT_FLOAT_EQ(1.0f, ScaleOf(banner));
        EXPECT_FLOAT_EQ(1.0f, AlphaOf(banner)) << "opaque white again, ready for the next pop";
    }
}

TEST_F(PopUpScene, TheHitCounterBouncesUpStaysAndSwitchesItselfOffEachTimeItIsShown) {
    ry::GameObject* label = Message("Label");
    label->AddComponent<game::TextScaleChange>();
    rt.Step(kFrame);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        label->SetActive(true);
        rt.StepFrames(14, kFrame);
        EXPECT_NEAR(1.2f, ScaleOf(label), 1e-3f);
        // Together with the first 14 frames this makes 44, about 0.73 s, so some 0.47 s of the 1.2
        // s remain.
        rt.StepFrames(30, kFrame);
        EXPECT_TRUE(label->ActiveSelf()) << "it stays a second";
        EXPECT_NEAR(1.2f, ScaleOf(label), 1e-3f);
        const float off = SecondsUntilOff(label);
        EXPECT_NEAR(1.2f - 44 * kFrame, off, 0.05f);
        EXPECT_FLOAT_EQ(1.0f, ScaleOf(label));
    }
}

TEST_F(PopUpScene, APopUpSwitchedOffByOthersMidwayPopsAgainWhenSwitchedOn) {
    ry::GameObject* label = Message("Label");
    auto* pop = label->AddComponent<game::TextScaleChange>();
    ry::GameObject* banner = Message("Skill");
    auto* fade = banner->AddComponent<game::SkillMessageFadeOut>();
    rt.Step(kFrame);
    label->SetActive(true);
    banner->SetActive(true);
    // Half a second in, the counter is holding its size and the banner is fading, so both are cut
    // off in the middle.
    rt.StepFrames(30, kFrame);
    label->SetActive(false);
    banner->SetActive(false);
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(1.0f, ScaleOf(label));
    label->SetActive(true);
    banner->SetActive(true);
    rt.Step(kFrame);
    EXPECT_TRUE(pop->IsPlaying());
    EXPECT_TRUE(fade->IsPlaying());
    // The rest of the interrupted pop would last only about 0.7 s, while a new one has nearly 1.2
    // s left after its first frame.
    EXPECT_GT(SecondsUntilOff(label), 1.0f) << "a whole new pop";
}
