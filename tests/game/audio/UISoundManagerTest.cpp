// Menu sounds by type: the delay and volume of an entry, a stop that comes before the delayed
// start, the first of two entries of one type, a type with no entry, sounds while the game is
// frozen, and the menu's sound operations by name.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/audio/MainMenuMusicCtrl.h"
#include "game/audio/UISoundManager.h"

using game::MusicType;
using game::UISoundManager;

namespace {

// Delays in seconds become frame counts at this step: 0.2 s is 12 frames, 0.1 s is 6.
constexpr float kFrame = 1.0f / 60.0f;

// One channel, so samples and sample frames are the same count: 0.5 s gives 22050 zeros. Only the
// length matters to the tests.
std::unique_ptr<ry::AudioClip> Silence(float seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 44100.0f), 0);
    return ry::AudioClip::FromPcm("quiet", samples.data(), samples.size(), 1, 44100);
}

// gtest builds a fresh fixture for each test, so no entry or playing source carries over. Tests
// add their entries first, then step frames and ask the manager for sounds.
class SoundScene : public testing::Test {
protected:
    void SetUp() override {
        clip = Silence(0.5f);
        ry::GameObject* o = rt.CreateGameObject("Sounds");
        manager = o->AddComponent<UISoundManager>();
    }

    // The source gets a plain pointer to the fixture's clip, so SetUp must have made the clip
    // first.
    ry::AudioSource* Source(const char* name) {
        ry::AudioSource* s = rt.CreateGameObject(name)->AddComponent<ry::AudioSource>();
        s->clip = clip.get();
        s->spatial = false;
        return s;
    }

    // `fadeIn` is the wait before the sound starts. The returned reference points into the
    // `musics` vector, and another Add may move its elements, so finish changing an entry before
    // adding the next.
    UISoundManager::Music& Add(MusicType type, ry::AudioSource* source, float fadeIn = 0.2f) {
        UISoundManager::Music m;
        m.type = type;
        m.sound = ry::Ref<ry::AudioSource>(source);
        m.soundFadeInTime = fadeIn;
        manager->musics.push_back(m);
        return manager->musics.back();
    }

    // Frames until `s` plays (0: in the frame of the request), -1 if not within `limit`.
    int FramesUntilPlaying(const ry::AudioSource& s, int limit = 120) {
        // The check comes before the step, so a source already playing gives 0 and the largest
        // result is `limit` - 1.
        for (int n = 0; n < limit; ++n) {
            if (s.IsPlaying())
                return n;
            rt.Step(kFrame);
        }
        return -1;
    }

    ry::Runtime rt;
    std::unique_ptr<ry::AudioClip> clip;
    UISoundManager* manager = nullptr;
};

}  // namespace

TEST_F(SoundScene, MusicOnStartsTheEntryAfterItsDelayWithItsVolumeAndLooping) {
    ry::AudioSource* music = Source("Music");
    UISoundManager::Music& entry = Add(MusicType::MT_MenuBackground, music, 0.2f);
    entry.soundVolume = 0.6f;
    entry.isLoop = true;
    rt.Step(kFrame);
    EXPECT_EQ(UISoundManager::Instance(), manager);
    manager->MusicOn(MusicType::MT_MenuBackground);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(12, FramesUntilPlaying(*music)) << "0.2 s at 60 frames a second";
    EXPECT_FLOAT_EQ(0.6f, music->volume);
    EXPECT_TRUE(music->loop);
    // 120 frames are 2 s, four times the 0.5 s clip.
    rt.StepFrames(120, kFrame);  // longer than the clip: a looping entry keeps playing
    EXPECT_TRUE(music->IsPlaying());
    manager->MusicOff(MusicType::MT_MenuBackground);
    EXPECT_FALSE(music->IsPlaying());
}

// MusicOff acts on the source as it is now; it does not cancel a start still waiting out its
// delay.
TEST_F(SoundScene, MusicOffBeforeTheDelayedStartStopsNothingAndTheStartStillHappens) {
    ry::AudioSource* click = Source("Click");
    Add(MusicType::MT_MenuBtn, click, 0.2f);
    rt.Step(kFrame);
    manager->MusicOn(MusicType::MT_MenuBtn);
    manager->MusicOff(MusicType::MT_MenuBtn);
    rt.Step(kFrame);
    EXPECT_FALSE(click->IsPlaying());
    // One of the 12 frames of delay has already been stepped above, which leaves 11.
    EXPECT_EQ(11, FramesUntilPlaying(*click));
    EXPECT_FALSE(click->loop);
}

TEST_F(SoundScene, OfTwoEntriesOfOneTypeOnlyTheFirstIsPlayedOrStopped) {
    ry::AudioSource* first = Source("First");
    ry::AudioSource* second = Source("Second");
    Add(MusicType::MT_SubmenuIn, first, 0.0f);
    Add(MusicType::MT_SubmenuIn, second, 0.0f);
    // Started directly, not through the manager, so that a MusicOff reaching past the first entry
    // would show. The clip lasts 30 frames, so the checks must come before it runs out by itself.
    second->Play();
    rt.Step(kFrame);
    manager->MusicOn(MusicType::MT_SubmenuIn);
    EXPECT_GE(FramesUntilPlaying(*first), 0);
    manager->MusicOff(MusicType::MT_SubmenuIn);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying()) << "the second entry is never stopped";
    EXPECT_EQ(first, manager->Find(MusicType::MT_SubmenuIn)->sound.Get());
}

TEST_F(SoundScene, ATypeWithoutAnEntryPlaysNothingAndLogsNothing) {
    ry::AudioSource* click = Source("Click");
    // An entry of another type is present, so the test also shows that a missing type does not
    // fall back to it.
    Add(MusicType::MT_MenuBtn, click, 0.0f);
    ry::LogCapture log;
    manager->MusicOn(MusicType::MT_MenuLogoIn);
    manager->MusicOff(MusicType::MT_MenuLogoOut);
    rt.StepFrames(30, kFrame);
    EXPECT_FALSE(click->IsPlaying());
    EXPECT_EQ(0u, log.Lines().size());
    // A request without an entry must not leave a delayed start waiting either.
    EXPECT_EQ(0, manager->RunningRoutineCount());
}

TEST_F(SoundScene, ButtonSoundsPlayWhileTheGameIsFrozen) {
    ry::AudioSource* click = Source("Click");
    Add(MusicType::MT_MenuBtn, click, 0.1f);
    rt.Step(kFrame);
    // With game time stopped, the delay still has to run out in real frame time: 0.1 s is 6
    // frames.
    ry::Time::SetTimeScale(0.0f);
    manager->MusicOn(MusicType::MT_MenuBtn);
    EXPECT_EQ(6, FramesUntilPlaying(*click));
    // The scale is set through a static call, not on the fixture, so it is put back. The check
    // above is an EXPECT, so this line runs even when it fails.
    ry::Time::SetTimeScale(1.0f);
}

TEST_F(SoundScene, TheMenuSoundOperationsAskForTheirTypes) {
    struct Case {
        const char* operation;
        MusicType type;
    };
    // The operation strings are looked up by name, so their uneven capitals must stay exactly as
    // they are.
    const Case cases[] = {
        {"PlayMainMenuBtn", MusicType::MT_MainmenuBtn}, {"PlayMainMenuIn", MusicType::MT_MainmenuIn},
        {"PlayMainMenuOut", MusicType::MT_MainmenuOut}, {"PlaymenuBtn", MusicType::MT_MenuBtn},
        {"PLaySubMenuIn", MusicType::MT_SubmenuIn},     {"PlaySubMenuOut", MusicType::MT_SubmenuOut},
    };
    std::vector<ry::AudioSource*> sources;
    for (const Case& c : cases) {
        // Each source is named after its operation, so a failed check tells which sound played
        // wrongly.
        sources.push_back(Source(c.operation));
        Add(c.type, sources.back(), 0.0f);
    }
    game::MainMenuMusicCtrl* ctrl = rt.CreateGameObject("MenuSounds")->AddComponent<game::MainMenuMusicCtrl>();
    rt.Step(kFrame);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].operation);
        ASSERT_TRUE(ctrl->CallByName(cases[i].operation));
        // With no delay, one frame is enough for the sound to start.
        rt.Step(kFrame);
        for (size_t j = 0; j < sources.size(); ++j)
            EXPECT_EQ(j == i, sources[j]->IsPlaying()) << sources[j]->GetGameObject().Name();
        // Without this the 0.5 s clip would still be playing in the next round, where only that
        // round's source may play.
        sources[i]->Stop();
    }
}
