// Sequences: append, join, intervals, callbacks, and lifetime with their tweens' targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace ry;

namespace {

// Drives sequences through a Runtime in fixed frames of 1/60 s and checks what they did to scale,
// alpha and position. Each test builds a fixture with a canvas, one image and a list of events.
// Callbacks append their label to that list, so its order shows when each part of a timeline
// fired, and a missing label shows that a part was dropped. Times are counted in frames from the
// creation of the sequence, since the tests create it outside any frame.
constexpr float kFrame = 1.0f / 60.0f;

// CreateObject is given no runtime, so rt comes first among the members and is already constructed
// when the constructor body builds the canvas.
struct SequenceFixture {
    Runtime rt;
    RectTransform* canvas = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    std::vector<std::string> events;
    SequenceFixture() {
        canvas = RectTransform::CreateObject("Canvas");
        canvas->GetGameObject().AddComponent<Canvas>();
        rect = RectTransform::CreateObject("Skill", canvas);
        image = rect->GetGameObject().AddComponent<Image>();
    }
    std::function<void()> Note(std::string what) {
        // The label is copied, but events is reached through this: the fixture must stay where it
        // is and outlive any tween that holds the callback.
        return [this, what] { events.push_back(what); };
    }
    float ScaleX() const { return rect->LocalScale().x; }
};

}  // namespace

TEST(TweenSequence, AppendedTweensRunOneAfterAnother) {
    SequenceFixture f;
    // The skill message pop: scale up, then fade out, then scale back.
    Sequence s = Sequence::Create();
    // Timeline: scale up 0 to 0.2 s, fade 0.2 to 1.2 s, scale back 1.2 to 1.3 s.
    s.Append(Tween::ScaleUniform(*f.rect, 1.2f, 0.2f).SetEase(Ease::Linear).OnComplete(f.Note("scaled")))
        .Append(Tween::Fade(*f.image, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete(f.Note("faded")))
        .Append(Tween::ScaleUniform(*f.rect, 1.0f, 0.1f).SetEase(Ease::Linear))
        .OnComplete(f.Note("done"));
    EXPECT_NEAR(s.Duration(), 1.3f, 1e-5f);

    // Half of the 0.2 s scale: 1 + 0.2 * 0.5 = 1.1. The fade has not begun, so alpha is still 1.
    f.rt.StepFrames(6, kFrame);  // 0.1 s
    EXPECT_NEAR(f.ScaleX(), 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(f.image->Alpha(), 1.0f);
    f.rt.StepFrames(36, kFrame);  // 0.7 s: half faded
    EXPECT_FLOAT_EQ(f.ScaleX(), 1.2f);
    EXPECT_NEAR(f.image->Alpha(), 0.5f, 1e-3f);
    f.rt.StepFrames(33, kFrame);  // 1.25 s: scaling back from the 1.2 the first tween left
    EXPECT_NEAR(f.ScaleX(), 1.1f, 1e-3f);
    // Frame 78 is 1.3 s, the full duration: the end value and the last callback must arrive on
    // this frame, with none to spare.
    f.rt.StepFrames(3, kFrame);
    EXPECT_FLOAT_EQ(f.ScaleX(), 1.0f);
    EXPECT_EQ(f.events, (std::vector<std::string>{"scaled", "faded", "done"}));
    f.rt.StepFrames(60, kFrame);
    EXPECT_EQ(f.events.size(), 3u);  // callbacks once
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, JoinedTweensRunTogetherAndTheLongestSetsTheEnd) {
    SequenceFixture f;
    GameObject* bg = f.rt.CreateGameObject("Background");
    Sequence s = Sequence::Create();
    // Joined tweens start with the tween appended before them. The group lasts as long as its
    // longest member, 1.0 s, so the last MoveX runs from 1.0 to 1.5 s.
    s.Append(Tween::MoveX(bg->GetTransform(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::MoveY(bg->GetTransform(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::ScaleUniform(bg->GetTransform(), 4.0f, 1.0f).SetEase(Ease::Linear))
        .Append(Tween::MoveX(bg->GetTransform(), 0.0f, 0.5f).SetEase(Ease::Linear));
    EXPECT_NEAR(s.Duration(), 1.5f, 1e-5f);
    // The moves are halfway, 2 * 0.25 / 0.5 = 1, while the longer scale is a quarter done: 1 + 3 *
    // 0.25 = 1.75.
    f.rt.StepFrames(15, kFrame);  // 0.25 s
    EXPECT_NEAR(bg->GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(bg->GetTransform().Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(bg->GetTransform().LocalScale().x, 1.75f, 1e-4f);
    f.rt.StepFrames(45, kFrame);  // 1.0 s: the appended tween waits for the long join
    EXPECT_FLOAT_EQ(bg->GetTransform().Position().x, 2.0f);
    EXPECT_FLOAT_EQ(bg->GetTransform().LocalScale().x, 4.0f);
    // 1.25 s: the appended tween is halfway from 2 back to 0.
    f.rt.StepFrames(15, kFrame);
    EXPECT_NEAR(bg->GetTransform().Position().x, 1.0f, 1e-4f);
}

TEST(TweenSequence, IntervalsAndCallbacksKeepTheirPlaceOnTheTimeline) {
    SequenceFixture f;
    Sequence s = Sequence::Create();
    // Timeline: start at 0, pop until 0.2 s, interval until 1.2 s, stayed at 1.2 s, scale back
    // until 1.3 s. The callback inserted at 0.5 s is added last, yet fires by its time and leaves
    // the duration alone.
    s.AppendCallback(f.Note("start"))
        .Append(Tween::ScaleUniform(*f.rect, 1.2f, 0.2f).SetEase(Ease::InOutBounce).OnComplete(f.Note("popped")))
        .AppendInterval(1.0f)  // the text stays
        .AppendCallback(f.Note("stayed"))
        .Append(Tween::ScaleUniform(*f.rect, 1.0f, 0.1f))
        .InsertCallback(0.5f, f.Note("middle"))
        .OnComplete(f.Note("done"));
    EXPECT_NEAR(s.Duration(), 1.3f, 1e-5f);
    f.rt.Step(kFrame);
    EXPECT_EQ(f.events, std::vector<std::string>{"start"});
    // With the single step above this is frame 13, so this check and the later ones fall one frame
    // past their boundary and do not depend on rounding.
    f.rt.StepFrames(12, kFrame);  // 0.2 s
    EXPECT_EQ(f.events, (std::vector<std::string>{"start", "popped"}));
    f.rt.StepFrames(48, kFrame);  // 1.0 s
    EXPECT_EQ(f.events, (std::vector<std::string>{"start", "popped", "middle"}));
    EXPECT_FLOAT_EQ(f.ScaleX(), 1.2f);
    f.rt.StepFrames(12, kFrame);  // 1.2 s
    EXPECT_EQ(f.events.back(), "stayed");
    f.rt.StepFrames(6, kFrame);
    EXPECT_EQ(f.events, (std::vector<std::string>{"start", "popped", "middle", "stayed", "done"}));
    EXPECT_FLOAT_EQ(f.ScaleX(), 1.0f);
}

TEST(TweenSequence, ASequenceDiesWithAnyOfItsTargets) {
    SequenceFixture f;
    GameObject* other = f.rt.CreateGameObject("Other");
    Sequence s = Sequence::Create();
    s.Append(Tween::LocalMoveX(other->GetTransform(), 1.0f, 0.2f).OnComplete(f.Note("moved")))
        .Append(Tween::Fade(*f.image, 0.0f, 1.0f))
        .AppendCallback(f.Note("callback"))
        .OnComplete(f.Note("done"));
    // 0.5 s: the move ended at 0.2 s and the fade is under way.
    f.rt.StepFrames(30, kFrame);
    EXPECT_EQ(f.events, std::vector<std::string>{"moved"});
    f.rt.Destroy(&f.rect->GetGameObject());  // the faded image goes
    f.rt.StepFrames(120, kFrame);
    EXPECT_FALSE(s.IsActive());
    // The object of the finished move is still alive, but losing the fade's target ends the whole
    // sequence: neither the later callback nor OnComplete fires.
    EXPECT_EQ(f.events, std::vector<std::string>{"moved"});
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(TweenSequence, KillingOrCompletingASequence) {
    SequenceFixture f;
    Sequence a = Sequence::Create();
    a.Append(Tween::ScaleUniform(*f.rect, 3.0f, 1.0f))
        .AppendCallback(f.Note("a.callback"))
        .OnComplete(f.Note("a.done"));
    f.rt.StepFrames(5, kFrame);
    a.Complete();  // jumps to the end: every tween at its end value, every callback once
    EXPECT_FLOAT_EQ(f.ScaleX(), 3.0f);
    EXPECT_EQ(f.events, (std::vector<std::string>{"a.callback", "a.done"}));

    Sequence b = Sequence::Create();
    b.Append(Tween::ScaleUniform(*f.rect, 1.0f, 1.0f)).OnComplete(f.Note("b.done"));
    f.rt.StepFrames(5, kFrame);
    // The finished sequence a is not counted. Killing without asking for completion leaves b.done
    // out, so the list keeps its two entries.
    EXPECT_EQ(Tween::KillTweensOf(*f.rect), 1);  // found through its tween's target
    f.rt.StepFrames(120, kFrame);
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(f.events.size(), 2u);
}

TEST(TweenSequence, ATweenThatRunsOnItsOwnOrASequenceThatStartedTakesNoMore) {
    SequenceFixture f;
    LogCapture log;
    // One step is enough to make this tween count as running on its own, which is why the sequence
    // refuses it below.
    Tween running = Tween::ScaleUniform(*f.rect, 2.0f, 1.0f);
    f.rt.Step(kFrame);
    Sequence s = Sequence::Create();
    // The 1 s interval keeps the sequence unfinished after its first frame, so the second refusal
    // is about having started, not about being over.
    s.AppendInterval(1.0f);
    s.Append(running);
    EXPECT_TRUE(log.Contains("only a tween that has not run yet"));
    f.rt.Step(kFrame);
    s.Append(Tween::Fade(*f.image, 0.0f, 1.0f));
    EXPECT_TRUE(log.Contains("a sequence that has started cannot take more tweens"));
    EXPECT_TRUE(running.IsActive());  // left running on its own
}

TEST(TweenSequence, ACallbackCanStartNewTweensAndKillItsOwnSequence) {
    SequenceFixture f;
    // The callback captures both handles by reference, so they are declared ahead of it and live
    // until the last step. Killing through s works because s is assigned before any frame runs.
    Sequence s;
    Tween follow;
    s = Sequence::Create();
    s.AppendCallback([&] {
         follow = Tween::ScaleUniform(*f.rect, 5.0f, 0.1f);
         s.Kill();
     }).Append(Tween::Fade(*f.image, 0.0f, 1.0f));
    // 20 frames are 0.33 s, time enough for the 0.1 s follow-up to finish although it starts
    // inside the callback. The fade never runs, so alpha stays 1.
    f.rt.StepFrames(20, kFrame);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(f.image->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(f.ScaleX(), 5.0f);
    EXPECT_FALSE(follow.IsActive());
}
