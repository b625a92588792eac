// The real mixer: SDL's disk driver writes what was mixed to a file, so these tests hear it.
// They wait for the driver to write (it keeps real time) but measure nothing about speed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/TestClips.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScratchDirectory.h"

using namespace ry;

namespace {

// 44100 frames of two 16-bit channels: 176400 bytes for a second of mix.
constexpr size_t kBytesPerSecond = 44100 * 2 * sizeof(int16_t);

// The error code keeps a file the driver has not created yet from throwing; it counts as 0 bytes,
// so callers can simply poll.
size_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<size_t>(size);
}

// Waits (up to a generous limit) until the driver has written `bytes`.
bool WaitForBytes(const std::string& path, size_t bytes) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (FileSize(path) < bytes) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The largest absolute sample in the byte range, over both channels together; `to` must not lie
// before `from`.
int Peak(const std::string& path, size_t from, size_t to) {
    std::ifstream in(path, std::ios::binary);
    // Rounds down to a whole 4-byte stereo frame, so 10 becomes 8; from an odd offset the bytes of
    // neighbouring samples would be joined into false values.
    from &= ~size_t{3};
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> samples((to - from) / sizeof(int16_t));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    int peak = 0;
    // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Picks SDL's audio driver for one test. It has to exist before OpenDevice, and on leaving it
// unsets the variables rather than restoring earlier values.
class DriverEnvironment {
public:
    explicit DriverEnvironment(const char* driver, const std::string& file = "") {
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (!file.empty())
            setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DriverEnvironment() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

}  // namespace

TEST(AudioDevice, WhatPlaysIsMixedAndAVolumeChangeIsHeardWhilePlaying) {
    inputtest::ScratchDirectory dir;
    const std::string mix = dir.File("mix.raw");
    DriverEnvironment env("disk", mix);
    // Declared before the Runtime, so the clip outlives the source that holds a bare pointer to
    // it.
    auto clip = audiotest::Tone(1.0f, 0.8f);
    Runtime rt;
    AudioSystem& audio = rt.GetSubsystem<AudioSystem>();
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_EQ("disk", audio.DriverName());

    // Nothing plays yet: the mix is silence.
    ASSERT_TRUE(WaitForBytes(mix, kBytesPerSecond / 4));
    EXPECT_EQ(0, Peak(mix, 0, FileSize(mix)));

    AudioSource* s = rt.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    s->clip = clip.get();
    s->loop = true;
    s->Play();
    rt.Step(1.0f / 60.0f);
    // Taken after the step, so the window measured below starts once the source is playing.
    size_t mark = FileSize(mix);
    ASSERT_TRUE(WaitForBytes(mix, mark + kBytesPerSecond / 2));
    // A peak of 0.8 is about 26200 of 32767, so 20000 leaves room for the driver's timing and
    // conversion.
    EXPECT_GT(Peak(mix, mark, FileSize(mix)), 20000) << "the tone at 0.8 of full scale";

    // Quieter while it plays.
    s->volume = 0.25f;
    rt.Step(1.0f / 60.0f);
    mark = FileSize(mix);
    ASSERT_TRUE(WaitForBytes(mix, mark + kBytesPerSecond / 2));
    // The first quarter second after the mark is skipped, as it may still hold sound mixed before
    // the change. A quarter of 26200 is about 6550, between the two limits.
    const int quieter = Peak(mix, mark + kBytesPerSecond / 4, FileSize(mix));
    EXPECT_GT(quieter, 4000);
    EXPECT_LT(quieter, 8000);

    // Stopped: silence again.
    s->Stop();
    rt.Step(1.0f / 60.0f);
    mark = FileSize(mix);
    ASSERT_TRUE(WaitForBytes(mix, mark + kBytesPerSecond / 2));
    // Skips the same quarter second, so the tail of the tone is not taken for sound after the
    // stop.
    EXPECT_EQ(0, Peak(mix, mark + kBytesPerSecond / 4, FileSize(mix)));
    audio.CloseDevice();
    EXPECT_FALSE(audio.HasDevice());
}

TEST(AudioDevice, WithNoSoundDeviceTheDummyDriverTakesOver) {
    DriverEnvironment env("no_such_driver");
    Runtime rt;
    AudioSystem& audio = rt.GetSubsystem<AudioSystem>();
    LogCapture log;
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_EQ("dummy", audio.DriverName());
    EXPECT_TRUE(log.Contains("using SDL's dummy driver"));
    // Falling back is worth a message but is not an error.
    EXPECT_EQ(0, log.ErrorCount());

    // Timing is the frame clock's, device or not.
    auto clip = audiotest::Tone(0.5f);
    AudioSource* s = rt.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    s->clip = clip.get();
    rt.Step(1.0f / 60.0f);
    s->Play();
    int frames = 0;
    // The cap ends the loop if the source never stops; the count below then fails instead of the
    // test hanging.
    while (s->IsPlaying() && frames < 1000) {
        ++frames;
        rt.Step(1.0f / 60.0f);
    }
    // 0.5 s at 60 steps a second is 30 steps, however fast the loop really runs.
    EXPECT_EQ(30, frames);
}
