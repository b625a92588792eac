/*
 * Covers how an Agent picks clips from its sound pools and plays them on the AudioSource of its
 * own object. Short sounds run as overlapping one-shots, while the loop sound is driven by a
 * routine that changes the source's volume over time. The tests advance a Runtime by fixed frames,
 * so durations in seconds can be checked as frame counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/agent/Agent.h"

using game::Agent;

namespace {

// Makes a mono clip of constant level at 8000 samples per second, so the sample count sets the
// length: 0.2 s gives 1600 samples.
std::unique_ptr<ry::AudioClip> Tone(const char* name, float seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 8000.0f), 1000);
    return ry::AudioClip::FromPcm(name, samples.data(), samples.size(), 1, 8000);
}

class AgentSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ry::GameObject* object = rt.CreateGameObject("Hero");
        // Added before the Agent, so that the source is already there when the agent is created;
        // the first test expects the link without running a frame.
        source = object->AddComponent<ry::AudioSource>();
        agent = object->AddComponent<Agent>();
    }
    // The clips outlive the runtime that plays them.
    std::unique_ptr<ry::AudioClip> step1 = Tone("step1", 0.2f);
    std::unique_ptr<ry::AudioClip> step2 = Tone("step2", 0.2f);
    std::unique_ptr<ry::AudioClip> step3 = Tone("step3", 0.2f);
    std::unique_ptr<ry::AudioClip> whirl = Tone("whirl", 1.0f);
    // Members are destroyed in reverse order of declaration, so placing the runtime below the
    // clips makes it go first.
    ry::Runtime rt;
    ry::AudioSource* source = nullptr;
    Agent* agent = nullptr;
};

}  // namespace

TEST_F(AgentSoundTest, APoolGivesEveryClipInItAndAnEmptyPoolGivesNone) {
    EXPECT_EQ(source, agent->Audio.Get());
    EXPECT_EQ(nullptr, agent->StepSound());
    agent->StepSounds = {step1.get(), step2.get(), step3.get()};
    std::set<const ry::AudioClip*> picked;
    // The pick is random, so one call proves little. With even odds, the chance that one of three
    // clips stays unpicked in 200 draws is negligible.
    for (int k = 0; k < 200; ++k)
        picked.insert(agent->StepSound());
    EXPECT_EQ((std::set<const ry::AudioClip*>{step1.get(), step2.get(), step3.get()}), picked);
    agent->RollSounds = {step2.get()};
    EXPECT_EQ(step2.get(), agent->RollSound());
}

TEST_F(AgentSoundTest, SoundsPlayOnceAndOverlapOnTheAgentsSource) {
    agent->StepSounds = {step1.get()};
    agent->AttackHitSounds = {step2.get()};
    agent->WeaponOff = step3.get();
    agent->SoundPlayStep();
    agent->SoundPlayHit();
    agent->SoundPlayWeaponOff();
    agent->SoundPlayMiss();  // empty pool: silent
    agent->SoundPlay(nullptr);
    // Five calls were made, but the empty pool and the null clip add nothing, which leaves three.
    EXPECT_EQ(3, source->OneShotsPlaying());
    rt.StepFrames(30);  // 0.5 s: the 0.2 s clips are over
    EXPECT_EQ(0, source->OneShotsPlaying());
}

TEST_F(AgentSoundTest, ClipsMayCallTheSoundOperationsByName) {
    agent->StepSounds = {step1.get()};
    EXPECT_TRUE(agent->CallByName("SoundPlayStep"));
    EXPECT_TRUE(agent->CallByName("SpawnBlood"));
    // Both names were found, but SpawnBlood plays no clip, so the step is the single sound.
    EXPECT_EQ(1, source->OneShotsPlaying());
}

TEST(AgentSound, AnAgentWithoutAnAudioSourceSaysSoOnce) {
    std::unique_ptr<ry::AudioClip> clip = Tone("beep", 0.1f);
    ry::Runtime rt;
    Agent* agent = rt.CreateGameObject("Mute")->AddComponent<Agent>();
    agent->StepSounds = {clip.get()};
    ry::LogCapture log;
    agent->SoundPlayStep();
    agent->SoundPlayStep();
    agent->PlayLoopSound(clip.get(), 0.0f, 1.0f, 0.1f, 0.1f);
    // Three calls share one error: the missing source is reported the first time and passed over
    // after that.
    EXPECT_EQ(1, log.ErrorCount());
    EXPECT_TRUE(log.Contains("Mute"));
    // PlayLoopSound gives up before it starts its routine, so nothing is left running without a
    // source.
    EXPECT_EQ(0, agent->RunningRoutineCount());
}

TEST_F(AgentSoundTest, TheLoopSoundWaitsFadesInHoldsAndFadesOut) {
    // PlayLoopSound(clip, 1, 3, 0.5, 0.9): silent for a second, full after 0.5 s more, held for
    // 1.6 s, faded out over 0.9 s, so it ends 4 s after the call.
    agent->PlayLoopSound(whirl.get(), 1.0f, 3.0f, 0.5f, 0.9f);
    struct Sample {
        float t;
        bool playing;
        float volume;
    };
    std::vector<Sample> timeline;
    const float start = ry::Time::TimeSinceLevelLoad();
    // 300 frames are 5 s, one second more than the sound needs, so the stop falls inside the
    // recording.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        rt.Step(1.0f / 60.0f);
        timeline.push_back({ry::Time::TimeSinceLevelLoad() - start, source->IsPlaying(), source->volume});
    }
    const float frame = 1.0f / 60.0f;
    // A negative time means the event has not been seen yet. Most checks below also wait for an
    // earlier event, so the silence before the start is not taken for the end of the fade, and the
    // volume set back to 1 at the end is not taken for a second peak.
    float startedAt = -1.0f, fullAt = -1.0f, fadingAt = -1.0f, silentAt = -1.0f, stoppedAt = -1.0f;
    for (const Sample& s : timeline) {
        if (startedAt < 0.0f && s.playing)
            startedAt = s.t;
        if (fullAt < 0.0f && s.volume >= 1.0f && s.playing)
            fullAt = s.t;
        if (fullAt >= 0.0f && fadingAt < 0.0f && s.volume < 1.0f)
            fadingAt = s.t;
        if (fadingAt >= 0.0f && silentAt < 0.0f && s.volume <= 0.0f)
            silentAt = s.t;
        if (startedAt >= 0.0f && stoppedAt < 0.0f && !s.playing)
            stoppedAt = s.t;
        if (startedAt < 0.0f) {
            EXPECT_EQ(0.0f, s.volume) << "silent before it starts, at " << s.t;
        }
    }
    // Changes show up on whole frames, so each phase gets 2.5 frames, about 0.04 s. The final stop
    // gets 4 frames because the rounding of the earlier phases adds up.
    EXPECT_NEAR(1.0f, startedAt, 2.5f * frame);
    EXPECT_NEAR(startedAt + 0.5f, fullAt, 2.5f * frame);
    EXPECT_NEAR(fullAt + 1.6f, fadingAt, 2.5f * frame);
    EXPECT_NEAR(fadingAt + 0.9f, silentAt, 2.5f * frame);
    EXPECT_NEAR(4.0f, stoppedAt, 4.0f * frame);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(1.0f, source->volume) << "the volume is set back for the next sound";
    EXPECT_EQ(whirl.get(), source->clip);
    EXPECT_TRUE(source->loop);
}

TEST_F(AgentSoundTest, StoppingTheRoutinesLeavesTheLoopWhereItWas) {
    agent->PlayLoopSound(whirl.get(), 0.0f, 3.0f, 1.0f, 1.0f);
    rt.StepFrames(30);  // half way into the fade-in
    const float volume = source->volume;
    EXPECT_GT(volume, 0.2f);
    EXPECT_LT(volume, 0.8f);
    // Deactivate ends the routine in mid-fade. Nothing moves the volume afterwards, so it must
    // equal the value read before, even after 30 more frames.
    agent->Deactivate();
    rt.StepFrames(30);
    EXPECT_EQ(volume, source->volume);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->IsPlaying()) << "a stopped routine does not stop the sound";
}
