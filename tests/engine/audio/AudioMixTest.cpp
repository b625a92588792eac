// The mix: music and effects volumes, the headroom that keeps a pile of loud sounds from clipping
// (and lets the mix come back once they end), and panning by position relative to the listener.
// The last test listens to the real mixer through SDL's disk driver.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/TestClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/ScratchDirectory.h"

using namespace ry;
using audiotest::Tone;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The source keeps only a pointer to the clip, so the caller's clip must live as long as it plays.
AudioSource* MakeSource(Runtime& rt, const AudioClip* clip, const Vector3& at = {0.0f, 0.0f, 0.0f}) {
    GameObject* o = rt.CreateGameObject("Speaker");
    o->GetTransform().SetPosition(at);
    AudioSource* s = o->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
}

// Finds the first voice playing for the source, main or one-shot alike, so it is clearest for a
// source with a single voice. With none it returns a default VoiceInfo, which lets the caller's
// check fail.
AudioSystem::VoiceInfo VoiceOf(const AudioSource& s) {
    AudioSystem::VoiceInfo voices[AudioSystem::kVoiceCount];
    const int n = AudioSystem::Get().Voices(voices, AudioSystem::kVoiceCount);
    for (int i = 0; i < n; ++i)
        if (voices[i].source == &s)
            return voices[i];
    return {};
}

}  // namespace

TEST(AudioMix, MusicAndEffectsVolumesScaleOnlyTheirOwnSources) {
    // At a peak of 0.2 the voices stay far below the ceiling, so no headroom gain mixes into the
    // volumes compared below.
    auto clip = Tone(5.0f, 0.2f);
    Runtime rt;
    AudioSource* music = MakeSource(rt, clip.get());
    music->bus = AudioBus::Music;
    // The bus is left at its default, which the checks below expect to be Effects.
    AudioSource* hit = MakeSource(rt, clip.get());
    music->Play();
    hit->Play();
    AudioSystem& audio = AudioSystem::Get();
    audio.SetBusVolume(AudioBus::Music, 0.5f);
    audio.SetBusVolume(AudioBus::Effects, 0.25f);
    // The volumes set above are read from the voices after a step.
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(0.5f, VoiceOf(*music).volume);
    EXPECT_FLOAT_EQ(0.25f, VoiceOf(*hit).volume);
    EXPECT_EQ(AudioBus::Music, VoiceOf(*music).bus);

    // A source whose clip is the music plays its one-shots (the hero's steps and hits) as effects.
    music->PlayOneShot(clip.get());
    AudioSystem::VoiceInfo voices[AudioSystem::kVoiceCount];
    const int n = audio.Voices(voices, AudioSystem::kVoiceCount);
    // Counted as well as checked: if the one-shot had no voice, the loop would test nothing and
    // still pass.
    int oneShots = 0;
    for (int i = 0; i < n; ++i)
        if (voices[i].source == music && !voices[i].isMain) {
            ++oneShots;
            EXPECT_EQ(AudioBus::Effects, voices[i].bus);
            EXPECT_FLOAT_EQ(0.25f, voices[i].volume);
        }
    EXPECT_EQ(1, oneShots);

    // Out of range or not a number: clamped, or full volume.
    audio.SetBusVolume(AudioBus::Music, 3.0f);
    // NaN compares false with every number, so an ordinary range check can let it through; it has
    // to end as full volume.
    audio.SetBusVolume(AudioBus::Effects, std::nanf(""));
    EXPECT_FLOAT_EQ(1.0f, audio.BusVolume(AudioBus::Music));
    EXPECT_FLOAT_EQ(1.0f, audio.BusVolume(AudioBus::Effects));
    audio.SetBusVolume(AudioBus::Effects, -1.0f);
    // The -1 is clamped to 0 and reaches the playing voice with this step; the music, set to 3
    // before, plays at 1.
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(0.0f, VoiceOf(*hit).volume);
    EXPECT_FLOAT_EQ(1.0f, VoiceOf(*music).volume);
}

TEST(AudioMix, LoudSoundsTogetherAreHeldUnderTheCeilingAndTheMixRecoversAfterThem) {
    auto music = Tone(30.0f, 0.5f);
    auto hit = Tone(0.3f, 0.9f);
    Runtime rt;
    AudioSource* bed = MakeSource(rt, music.get());
    bed->bus = AudioBus::Music;
    // Keeps the music sounding throughout, so its volume can be read again after the hits.
    bed->loop = true;
    bed->Play();
    rt.Step(kFrame);
    AudioSystem& audio = AudioSystem::Get();
    EXPECT_FLOAT_EQ(1.0f, audio.HeadroomGain()) << "one sound alone is not held back";
    EXPECT_FLOAT_EQ(1.0f, VoiceOf(*bed).volume);

    // Six hits at once: six times 0.9 plus the music would be far past full scale.
    AudioSource* swords = MakeSource(rt, hit.get());
    for (int i = 0; i < 6; ++i)
        swords->PlayOneShot(hit.get());
    // Checked before any step: the gain must drop inside PlayOneShot, or the first mixed buffer
    // could already clip. The small allowance is for float rounding.
    EXPECT_LE(audio.WorstCaseLevel(), AudioSystem::kCeiling + 1e-5f) << "held back the moment they start";
    // The levels add up to 6 * 0.9 + 0.5 = 5.9, so keeping them within full scale takes a gain of
    // about 1 / 5.9 = 0.17 or less.
    EXPECT_LT(audio.HeadroomGain(), 0.2f);
    // The hits last 0.3 s, which is 18 frames at 60 a second, so the ceiling is checked over their
    // whole length.
    for (int frame = 0; frame < 18; ++frame) {
        rt.Step(kFrame);
        EXPECT_LE(audio.WorstCaseLevel(), AudioSystem::kCeiling + 1e-5f) << "frame " << frame;
    }
    // The hits are over; the music comes back up over the next frames, not at once.
    rt.Step(kFrame);
    const float justAfter = audio.HeadroomGain();
    // The gain was below 0.2 and may only have begun to rise; a jump straight back to 1 would be
    // heard as a sudden burst of music.
    EXPECT_LT(justAfter, 0.5f);
    // One second of frames is enough for the gain to return to exactly 1.
    rt.StepFrames(60, kFrame);
    EXPECT_FLOAT_EQ(1.0f, audio.HeadroomGain());
    EXPECT_FLOAT_EQ(1.0f, VoiceOf(*bed).volume);
}

TEST(AudioMix, WorldSoundsArePannedByTheirPlaceAroundTheListener) {
    auto clip = Tone(5.0f, 0.1f);
    Runtime rt;
    GameObject* camera = rt.CreateGameObject("Camera");
    camera->AddComponent<AudioListener>();
    // Away from the origin on purpose: panning by world position instead of by offset from the
    // listener would fail the cases below.
    camera->GetTransform().SetPosition({10.0f, 2.0f, 0.0f});  // looking along +Z, right is +X
    struct Case {
        const char* name;
        Vector3 at;
        AudioBus bus;
        bool spatial;
        float left;
        float right;
    };
    // What the far ear still gets of a sound directly to one side; the near ear stays at full
    // volume.
    const float side = 1.0f - AudioSystem::kPanDepth;
    // Only direction counts, not distance: 5 units to the right and 6 to the left both give the
    // full effect. "Half right" is offset by (3, 0, 3), which is 45 degrees, so the left ear loses
    // kPanDepth times 0.7071. Ahead and behind have no sideways part, and at the listener there is
    // no direction at all, so these stay centred. Music and non-spatial sources ignore their
    // place.
    const Case cases[] = {
        {"to the right", {15.0f, 2.0f, 0.0f}, AudioBus::Effects, true, side, 1.0f},
        {"to the left", {4.0f, 2.0f, 0.0f}, AudioBus::Effects, true, 1.0f, side},
        {"ahead", {10.0f, 2.0f, 9.0f}, AudioBus::Effects, true, 1.0f, 1.0f},
        {"behind", {10.0f, 2.0f, -3.0f}, AudioBus::Effects, true, 1.0f, 1.0f},
        {"at the listener", {10.0f, 2.0f, 0.0f}, AudioBus::Effects, true, 1.0f, 1.0f},
        {"half right", {13.0f, 2.0f, 3.0f}, AudioBus::Effects, true, 1.0f - AudioSystem::kPanDepth * 0.70710678f, 1.0f},
        {"music to the right", {15.0f, 2.0f, 0.0f}, AudioBus::Music, true, 1.0f, 1.0f},
        {"interface sound to the right", {15.0f, 2.0f, 0.0f}, AudioBus::Effects, false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* s = MakeSource(rt, clip.get(), c.at);
        s->bus = c.bus;
        s->spatial = c.spatial;
        s->Play();
        rt.Step(kFrame);
        const AudioSystem::VoiceInfo v = VoiceOf(*s);
        EXPECT_NEAR(c.left, v.left, 1e-4f);
        EXPECT_NEAR(c.right, v.right, 1e-4f);
        // Stopped before the next case, so the tones do not pile up from one case to the next.
        s->Stop();
    }

    // A source that moves is panned where it is now; so is one the listener turns away from.
    AudioSource* walker = MakeSource(rt, clip.get(), {15.0f, 2.0f, 0.0f});
    walker->loop = true;
    walker->Play();
    rt.Step(kFrame);
    EXPECT_NEAR(side, VoiceOf(*walker).left, 1e-4f);
    // Half a turn about Y puts the unmoved source on the listener's left, so the reduced ear
    // changes from left to right.
    camera->GetTransform().SetRotation(Math::Euler(0.0f, 180.0f, 0.0f));
    rt.Step(kFrame);
    EXPECT_NEAR(side, VoiceOf(*walker).right, 1e-4f);
    EXPECT_NEAR(1.0f, VoiceOf(*walker).left, 1e-4f);
}

namespace {

// Gives 0 instead of throwing while the driver has not yet created the file.
size_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<size_t>(size);
}

// Polls every 10 ms and gives up after 20 seconds, so a driver that writes nothing fails the test
// rather than hanging it.
bool WaitForBytes(const std::string& path, size_t bytes) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (FileSize(path) < bytes) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct ChannelPeaks {
    int left = 0;
    int right = 0;
};

// The largest absolute sample of each channel in the byte range; even positions are left and odd
// ones right.
ChannelPeaks PeaksOf(const std::string& path, size_t from, size_t to) {
    std::ifstream in(path, std::ios::binary);
    // Starts on a whole 4-byte frame. An eighth of a second is 22050 bytes, which is not a
    // multiple of 4: read from there, the first sample would be a right one and the two channels
    // would change places. It becomes 22048.
    from &= ~size_t{3};
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> samples((to - from) / sizeof(int16_t));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    ChannelPeaks p;
    // The i + 1 test drops a last left sample that has no right one.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        p.left = std::max(p.left, std::abs(static_cast<int>(samples[i])));
        p.right = std::max(p.right, std::abs(static_cast<int>(samples[i + 1])));
    }
    return p;
}

}  // namespace

TEST(AudioMixDevice, EightLoudSoundsAtOnceNeverReachFullScaleAndASideSoundLeansToItsSide) {
    constexpr size_t kBytesPerSecond = 44100 * 2 * sizeof(int16_t);
    inputtest::ScratchDirectory dir;
    const std::string mix = dir.File("mix.raw");
    // Both variables must be set before OpenDevice. The inner block destroys the Runtime before
    // they are unset at the end.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mix.c_str(), 1);
    {
        auto hit = Tone(2.0f, 0.95f);
        Runtime rt;
        AudioSystem& audio = rt.GetSubsystem<AudioSystem>();
        ASSERT_TRUE(audio.OpenDevice());
        rt.CreateGameObject("Camera")->AddComponent<AudioListener>();
        AudioSource* s = MakeSource(rt, hit.get());
        // Eight times 0.95 is 7.6 times full scale, so without the headroom gain the mix would
        // certainly clip.
        for (int i = 0; i < 8; ++i)
            s->PlayOneShot(hit.get());
        rt.Step(kFrame);
        size_t mark = FileSize(mix);
        ASSERT_TRUE(WaitForBytes(mix, mark + kBytesPerSecond / 2));
        // Read from the mark without skipping anything, so the start of the hits is covered too,
        // where a late gain would show.
        const ChannelPeaks together = PeaksOf(mix, mark, FileSize(mix));
        // The limit is about 31456 of 32767; a clipped sample would sit at full scale.
        EXPECT_LT(together.left, 32767 * 0.96) << "no sample clips";
        EXPECT_GT(together.left, 20000) << "and the mix is still loud";

        // 200 frames are about 3.3 s on the frame clock: 2 s for the hits and the rest for the
        // gain to come back. Otherwise the next tone could be too quiet for its check.
        rt.StepFrames(200, kFrame);  // the hits end; the gain recovers
        // The listener is still at the origin, so this source is directly to its right.
        AudioSource* right = MakeSource(rt, hit.get(), {5.0f, 0.0f, 0.0f});
        right->Play();
        rt.Step(kFrame);
        mark = FileSize(mix);
        ASSERT_TRUE(WaitForBytes(mix, mark + kBytesPerSecond / 2));
        // Skips an eighth of a second, which may still hold what was mixed before this sound
        // began.
        const ChannelPeaks side = PeaksOf(mix, mark + kBytesPerSecond / 8, FileSize(mix));
        // A lone 0.95 tone peaks near 31100, so this also shows that the gain has recovered and
        // that the near ear is not turned down.
        EXPECT_GT(side.right, 28000);
        EXPECT_LT(side.left, side.right * 0.4);
        audio.CloseDevice();
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}
