// Sources on the silent device: a clip plays for its length by the frame clock, one-shots
// overlap, delays wait, loops repeat, volume changes reach the mix while sounds play.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/TestClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace ry;
using audiotest::Tone;

namespace {

// Plays tones on sources inside a Runtime and checks playing state, voice counts, volumes and log
// lines after a known number of frame steps. MakeSource sets up an object with a source, Step and
// StepFrames move the sounds on, FramesPlaying turns playing time into a frame count, and VolumeOf
// looks up a source's voice in the mix. Where a tone is used it is made before the Runtime: locals
// are destroyed in reverse order, so the clip outlives the source that holds a plain pointer to
// it. A LogCapture has to exist before the call whose report it should catch.
AudioSource* MakeSource(Runtime& rt, const AudioClip* clip, const char* name = "Speaker") {
    AudioSource* s = rt.CreateGameObject(name)->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
}

// Frames, counting the one it starts in, for which the source reports its clip playing.
int FramesPlaying(Runtime& rt, const AudioSource& s, float frameTime, int limit = 10000) {
    // The state is tested before each step, so a source that is already silent gives 0. The limit
    // ends the loop for a sound that does not stop, such as a looping one, so the test fails on a
    // wrong count instead of hanging.
    int n = 0;
    while (s.IsPlaying() && n < limit) {
        ++n;
        rt.Step(frameTime);
    }
    return n;
}

float VolumeOf(const AudioSource& s, bool main) {
    AudioSystem::VoiceInfo voices[AudioSystem::kVoiceCount];
    const int n = AudioSystem::Get().Voices(voices, AudioSystem::kVoiceCount);
    for (int i = 0; i < n; ++i)
        if (voices[i].source == &s && voices[i].isMain == main)
            return voices[i].volume;
    // No real volume is negative, so -1 tells "no such voice" apart from a voice at volume 0. With
    // several one-shots on one source, the first one listed is the one returned.
    return -1.0f;
}

}  // namespace

TEST(AudioTiming, AClipPlaysForItsLengthOnTheFrameClock) {
    struct Case {
        float length;
        float frameTime;
        int frames;
    };
    // The frame count is the length divided by the frame time, rounded up. In the last case 0.25 s
    // at 0.1 s gives 2.5, and the clip still plays after two steps (0.2 s) but not after three
    // (0.3 s), so 3 frames are counted.
    const Case cases[] = {
        {1.0f, 1.0f / 60.0f, 60}, {0.5f, 1.0f / 30.0f, 15}, {0.1f, 1.0f / 60.0f, 6}, {0.25f, 0.1f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " s at " << c.frameTime << " s frames");
        auto clip = Tone(c.length);
        Runtime rt;
        AudioSource* s = MakeSource(rt, clip.get());
        rt.Step(c.frameTime);
        EXPECT_FALSE(AudioSystem::Get().HasDevice());
        s->Play();
        EXPECT_EQ(c.frames, FramesPlaying(rt, *s, c.frameTime));
        EXPECT_EQ(0, AudioSystem::Get().VoiceCount()) << "a finished sound gives its voice back";
    }
}

namespace {
// Asks as game code does, from its update.
class PlayingCounter : public Component {
public:
    // Has to be set before the first step, because OnUpdate uses it unchecked.
    AudioSource* source = nullptr;
    int framesPlaying = 0;
    void OnUpdate() override {
        if (source->IsPlaying())
            ++framesPlaying;
    }
};
}  // namespace

TEST(AudioTiming, UpdatesSeeTheClipPlayingForItsLength) {
    auto clip = Tone(0.5f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    PlayingCounter* counter = rt.CreateGameObject("Counter")->AddComponent<PlayingCounter>();
    counter->source = s;
    rt.Step(1.0f / 60.0f);
    s->Play();  // between frames: the next 29 updates see it, the 30th frame's clock has passed 0.5 s
    // Sixty frames are twice the clip's length, so a clip that ran on too long would raise the
    // count. FramesPlaying would give 30 here, since it also counts the state before the first
    // step.
    rt.StepFrames(60);
    EXPECT_EQ(29, counter->framesPlaying);
}

TEST(AudioTiming, TimeScaleDoesNotStretchSounds) {
    auto clip = Tone(0.5f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    rt.Step(1.0f / 60.0f);
    // Set before Play, so the clip starts and runs wholly at scale 0. The 30 frames expected below
    // are the same 0.5 s at 60 frames a second as at normal speed.
    Time::SetTimeScale(0.0f);  // the pause panel freezes the game, not its button sounds
    s->Play();
    EXPECT_EQ(30, FramesPlaying(rt, *s, 1.0f / 60.0f));
}

TEST(AudioTiming, ApplicationPauseHoldsSoundsWhereTheyAre) {
    auto clip = Tone(0.5f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    rt.Step(1.0f / 60.0f);
    s->Play();
    rt.StepFrames(10);
    rt.SetPaused(true);
    // The 100 paused frames last longer than the whole clip, so a sound that kept running would be
    // over by now. The time stays at 10/60 s, and the 20 frames counted after the pause make up
    // the clip's full 30.
    rt.StepFrames(100);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(10.0f / 60.0f, s->GetTime(), 1e-5f);
    rt.SetPaused(false);
    EXPECT_EQ(20, FramesPlaying(rt, *s, 1.0f / 60.0f));
}

TEST(AudioTiming, PlayRestartsTheClip) {
    auto clip = Tone(0.5f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    rt.Step(1.0f / 60.0f);
    s->Play();
    rt.StepFrames(20);
    // With 20 of 30 frames played, a Play that merely carried on would leave 10. The count of 30
    // below shows that the clip starts over from time 0.
    s->Play();
    EXPECT_EQ(0.0f, s->GetTime());
    EXPECT_EQ(30, FramesPlaying(rt, *s, 1.0f / 60.0f));
    EXPECT_EQ(0, AudioSystem::Get().VoiceCount());
}

TEST(AudioOneShots, OneShotsOverlapEachOtherAndTheClip) {
    auto music = Tone(2.0f);
    auto hit = Tone(0.25f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, music.get());
    rt.Step(1.0f / 60.0f);
    s->Play();
    s->PlayOneShot(hit.get());
    rt.Step(1.0f / 60.0f);
    s->PlayOneShot(hit.get());
    s->PlayOneShot(hit.get(), 0.5f);
    EXPECT_EQ(3, s->OneShotsPlaying());
    EXPECT_TRUE(s->IsPlaying());
    // One voice for the clip and three for the one-shots, so a new one-shot takes a voice of its
    // own and does not replace an earlier one.
    EXPECT_EQ(4, AudioSystem::Get().VoiceCount());

    // The clip's Stop leaves the one-shots to play out.
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(3, s->OneShotsPlaying());

    // The first one-shot ends a frame before the other two.
    rt.StepFrames(14);
    EXPECT_EQ(2, s->OneShotsPlaying());
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(0, s->OneShotsPlaying());
}

TEST(AudioOneShots, MissingClipIsReported) {
    Runtime rt;
    AudioSource* s = MakeSource(rt, nullptr);
    LogCapture log;
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot on 'Speaker' without a clip"));
    EXPECT_EQ(0, AudioSystem::Get().VoiceCount());
}

TEST(AudioDelayed, TheClipWaitsForItsDelayThenPlaysItsLength) {
    auto clip = Tone(0.5f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    rt.Step(1.0f / 60.0f);
    s->PlayDelayed(0.2f);
    int pending = 0;
    // The loop counts the frames of the delay: 0.2 s at 60 frames a second is 12. The bound of
    // 1000 keeps a start that never comes from hanging the test.
    while (s->IsPending() && pending < 1000) {
        EXPECT_FALSE(s->IsPlaying());
        ++pending;
        rt.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(12, pending);
    EXPECT_EQ(30, FramesPlaying(rt, *s, 1.0f / 60.0f));
}

TEST(AudioDelayed, StopCancelsADelayedStart) {
    auto clip = Tone(0.5f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    s->PlayDelayed(0.1f);
    rt.StepFrames(2);
    s->Stop();
    // Two frames are about 0.03 s, so Stop comes before the 0.1 s delay is over. An uncancelled
    // clip would play from 0.1 s to 0.6 s, and these 30 frames end at about 0.53 s, where it would
    // still be heard and fail the checks.
    rt.StepFrames(30);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->IsPending());
    EXPECT_EQ(0, AudioSystem::Get().VoiceCount());
}

TEST(AudioDelayed, NegativeOrNotANumberPlaysNow) {
    // Comparisons with NaN are false, so a delay test written the wrong way round could leave the
    // source waiting for good. No step follows the call: the clip has to be playing at once.
    const float delays[] = {-1.0f, std::nanf("")};
    for (float d : delays) {
        auto clip = Tone(0.5f);
        Runtime rt;
        AudioSource* s = MakeSource(rt, clip.get());
        LogCapture log;
        s->PlayDelayed(d);
        EXPECT_TRUE(s->IsPlaying()) << d;
    }
}

TEST(AudioLoop, ALoopPlaysUntilStoppedAndItsTimeWraps) {
    auto clip = Tone(0.5f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    s->loop = true;
    rt.Step(1.0f / 60.0f);
    s->Play();
    rt.StepFrames(100);  // 1.67 s: three and a bit passes
    EXPECT_TRUE(s->IsPlaying());
    // 100 frames are 1.667 s. Three full passes of 0.5 s take 1.5 s of that, which leaves 0.167 s
    // into the fourth.
    EXPECT_NEAR(100.0f / 60.0f - 1.5f, s->GetTime(), 1e-4f);
    s->loop = false;  // read when the clip starts: this pass keeps looping
    // One more second is two whole passes, enough to end the clip if the cleared flag were read
    // again at the end of a pass.
    rt.StepFrames(60);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(0.0f, s->GetTime());
}

TEST(AudioVolume, ChangesWhilePlayingReachTheMix) {
    auto clip = Tone(5.0f, 0.4f);  // quiet enough that the headroom never holds it back
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    rt.Step(1.0f / 60.0f);
    s->Play();
    s->PlayOneShot(clip.get(), 0.5f);
    // Both volumes can be read straight after the start. The later changes to volume fields are
    // read back after a step.
    EXPECT_FLOAT_EQ(1.0f, VolumeOf(*s, true));
    EXPECT_FLOAT_EQ(0.5f, VolumeOf(*s, false));

    // A fade as the agent's looping sound does it: the volume field changes frame by frame.
    s->volume = 0.25f;
    rt.Step(1.0f / 60.0f);
    // The source's volume scales both kinds of sound: the one-shot keeps its own factor, so 0.25 *
    // 0.5 gives 0.125.
    EXPECT_FLOAT_EQ(0.25f, VolumeOf(*s, true));
    EXPECT_FLOAT_EQ(0.125f, VolumeOf(*s, false));

    AudioListener* ears = rt.CreateGameObject("Camera")->AddComponent<AudioListener>();
    ears->volume = 0.5f;
    AudioSystem::Get().SetMasterVolume(0.5f);
    rt.Step(1.0f / 60.0f);
    // The factors multiply: source 0.25, listener 0.5 and master 0.5 make 0.0625.
    EXPECT_FLOAT_EQ(0.0625f, VolumeOf(*s, true));

    s->volume = 7.0f;  // out of range: clamped, never louder than full
    ears->volume = 1.0f;
    AudioSystem::Get().SetMasterVolume(1.0f);
    rt.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(1.0f, VolumeOf(*s, true));
}

TEST(AudioListener, ASecondListenerIsReportedAndNotHeard) {
    auto clip = Tone(1.0f);
    Runtime rt;
    AudioListener* first = rt.CreateGameObject("MainCamera")->AddComponent<AudioListener>();
    first->volume = 0.5f;
    LogCapture log;
    AudioListener* second = rt.CreateGameObject("OtherCamera")->AddComponent<AudioListener>();
    second->volume = 0.1f;
    EXPECT_TRUE(log.Contains("more than one AudioListener ('MainCamera' and 'OtherCamera')"));
    // The listener that came first stays in charge. The source below is therefore heard at 0.5 and
    // not at 0.1, nor at the 0.05 that multiplying both listeners would give.
    EXPECT_EQ(first, AudioSystem::Get().CurrentListener());
    AudioSource* s = MakeSource(rt, clip.get());
    s->Play();
    rt.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(0.5f, VolumeOf(*s, true));
    // Switching off the current listener hands over to the other one at once, with no step in
    // between.
    first->GetGameObject().SetActive(false);
    EXPECT_EQ(second, AudioSystem::Get().CurrentListener());
}

TEST(AudioSourceLife, ASwitchedOffOrDestroyedSourceFallsSilent) {
    auto clip = Tone(5.0f);
    Runtime rt;
    AudioSource* a = MakeSource(rt, clip.get(), "A");
    AudioSource* b = MakeSource(rt, clip.get(), "B");
    a->Play();
    a->PlayOneShot(clip.get());
    b->Play();
    b->PlayOneShot(clip.get());
    EXPECT_EQ(4, AudioSystem::Get().VoiceCount());
    // Takes effect without a step and frees both of A's voices, the clip and the one-shot. For the
    // destroyed B, a step runs before its voices are counted.
    a->GetGameObject().SetActive(false);
    EXPECT_EQ(2, AudioSystem::Get().VoiceCount());
    EXPECT_FALSE(a->IsPlaying());
    rt.Destroy(&b->GetGameObject());
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(0, AudioSystem::Get().VoiceCount());
}

TEST(AudioSourceLife, PlayingASwitchedOffSourceIsReportedOnce) {
    auto clip = Tone(1.0f);
    Runtime rt;
    AudioSource* s = MakeSource(rt, clip.get());
    s->SetEnabled(false);
    LogCapture log;
    s->Play();
    s->PlayOneShot(clip.get());
    // Play and PlayOneShot share one report, so a game that calls them again and again does not
    // flood the log.
    EXPECT_EQ(1, log.Count("switched-off AudioSource of 'Speaker'"));
    EXPECT_EQ(0, AudioSystem::Get().VoiceCount());
}

TEST(AudioSourceLife, PlayWithoutAClipIsReportedOnce) {
    Runtime rt;
    AudioSource* s = MakeSource(rt, nullptr);
    LogCapture log;
    s->Play();
    s->Play();
    EXPECT_EQ(1, log.Count("'Speaker' has no clip to play"));
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSourceLife, PlayOnAwakeStartsWhenSwitchedOn) {
    auto clip = Tone(1.0f);
    Runtime rt;
    GameObject* o = rt.CreateGameObject("Music");
    // The object is off before the source is added, so the clip and playOnAwake are set by the
    // time the source is first switched on.
    o->SetActive(false);
    AudioSource* s = o->AddComponent<AudioSource>();
    s->clip = clip.get();
    s->playOnAwake = true;
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioVoices, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
    auto longClip = Tone(10.0f);
    Runtime rt;
    AudioSource* music = MakeSource(rt, longClip.get(), "Music");
    music->loop = true;
    music->Play();
    AudioSource* s = MakeSource(rt, longClip.get());
    LogCapture log;
    // The music holds one voice, which leaves kVoiceCount - 1 for the one-shots. Of the
    // kVoiceCount + 5 started, six have to give way, yet the log gets a single line. The music is
    // the oldest voice of all, so a choice by age alone would have cut it off.
    for (int i = 0; i < AudioSystem::kVoiceCount + 5; ++i) {
        s->PlayOneShot(longClip.get());
        rt.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(AudioSystem::kVoiceCount, AudioSystem::Get().VoiceCount());
    EXPECT_TRUE(music->IsPlaying()) << "the looping clip is never the one to go";
    EXPECT_EQ(AudioSystem::kVoiceCount - 1, s->OneShotsPlaying());
    EXPECT_EQ(1, log.Count("sounds at once"));
}
