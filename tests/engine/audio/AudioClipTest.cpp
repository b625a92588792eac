// Clips: decoded from content/sounds with their length; missing, broken and unsafe names are
// content errors, never a crash and never a file outside content.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScratchDirectory.h"

using namespace ry;

namespace {

// A RIFF/WAVE file with PCM (format 1) or float (format 3) samples.
void WriteWav(const std::string& path, int format, int channels, int rate, int bits, int frames) {
    // Every value of the file follows from the arguments, so the caller must pair them properly: 8
    // or 16 bits with format 1, 32 bits with format 3.
    const int bytesPerSample = bits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * bytesPerSample);
    std::ofstream out(path, std::ios::binary);
    // The value's bytes go out in the host's own order, which has to be little-endian because RIFF
    // is.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // This size counts all that follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data header make 36, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The length of the six fmt fields below: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bytesPerSample));
    u16(static_cast<uint16_t>(channels * bytesPerSample));
    u16(static_cast<uint16_t>(bits));
    out.write("data", 4);
    u32(dataBytes);
    // Counts samples, not frames: the channels are interleaved, so a stereo frame takes two turns.
    for (int i = 0; i < frames * channels; ++i) {
        if (format == 3) {
            const float v = 0.5f;
            out.write(reinterpret_cast<const char*>(&v), 4);
        } else if (bits == 8) {
            // 8-bit PCM is unsigned with silence at 128, so 200 is a steady level of 72 above it.
            out.put(static_cast<char>(200));
        } else {
            u16(static_cast<uint16_t>(12000));
        }
    }
}

// Points the content root at a scratch directory for one test.
class ScratchContent {
public:
    // The old root is read before it is replaced, so the destructor can put it back.
    ScratchContent() : m_previous(Resources::ContentRoot()) {
        // An output stream creates no folders, so this one must exist before a test writes a sound
        // into it.
        std::filesystem::create_directories(m_dir.File("sounds"));
        Resources::SetContentRoot(m_dir.Path());
        // Clips are cached by name, so one loaded from the old root could otherwise answer for a
        // scratch file of the same name.
        AudioClip::ClearCache();
    }
    // Runs before the members go, so the content root has already left the scratch directory when
    // m_dir is destroyed.
    ~ScratchContent() {
        AudioClip::ClearCache();
        Resources::SetContentRoot(m_previous);
    }
    std::string Sound(const std::string& file) const { return m_dir.File("sounds/" + file); }

private:
    inputtest::ScratchDirectory m_dir;
    std::string m_previous;
};

}  // namespace

TEST(AudioClipLoad, TheGenericSoundsLoadWithTheirLength) {
    struct Case {
        const char* name;
        float seconds;  // as tools/make_sounds.py writes them
    };
    const Case cases[] = {{"hit", 0.28f}, {"miss", 0.32f}, {"step", 0.12f}, {"click", 0.05f}, {"music_loop", 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each clip, so an error is counted against the sound that caused it.
        LogCapture log;
        const AudioClip* clip = AudioClip::Load(c.name);
        ASSERT_NE(nullptr, clip);
        EXPECT_NEAR(c.seconds, clip->Length(), 1e-4f);
        EXPECT_NEAR(c.seconds * AudioClip::kSampleRate, static_cast<float>(clip->Frames()), 2.0f)
            << "decoded to the mixer's rate";
        // Compares addresses: the second load must hand back the same object, not an equal one.
        EXPECT_EQ(clip, AudioClip::Load(c.name)) << "cached";
        EXPECT_EQ(0, log.ErrorCount());
    }
}

TEST(AudioClipLoad, WavFormatsAreConvertedAndKeepTheirLength) {
    struct Case {
        int format;
        int channels;
        int rate;
        int bits;
        int frames;
    };
    // The lengths come out as 4000 / 8000 = 0.5 s, 24000 / 48000 = 0.5 s, 2205 / 22050 = 0.1 s and
    // 11025 / 44100 = 0.25 s, over mono and stereo, and over 8-bit, 16-bit and float samples.
    const Case cases[] = {
        {1, 1, 8000, 8, 4000}, {1, 2, 48000, 16, 24000}, {1, 1, 22050, 16, 2205}, {3, 2, 44100, 32, 11025}};
    ScratchContent content;
    // Gives each case its own name, so no case is answered with the cached clip of the one before.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "fmt" + std::to_string(n++);
        SCOPED_TRACE(name);
        WriteWav(content.Sound(name + ".wav"), c.format, c.channels, c.rate, c.bits, c.frames);
        const AudioClip* clip = AudioClip::Load(name);
        ASSERT_NE(nullptr, clip);
        const float seconds = static_cast<float>(c.frames) / static_cast<float>(c.rate);
        // The length must match the source file's closely, while the frame count below may be off
        // by a few after the change of rate.
        EXPECT_FLOAT_EQ(seconds, clip->Length());
        EXPECT_NEAR(seconds * AudioClip::kSampleRate, static_cast<float>(clip->Frames()), 4.0f);
        int nonZero = 0;
        for (int16_t v : clip->Samples())
            nonZero += v != 0;
        // Every sample written is well away from silence, so a conversion that lost them would
        // show up as zeros here.
        EXPECT_GT(nonZero, static_cast<int>(clip->Samples().size() / 2)) << "the samples survive conversion";
    }
}

TEST(AudioClipLoad, AMissingSoundIsReportedOnceAndNull) {
    ScratchContent content;
    LogCapture log;
    EXPECT_EQ(nullptr, AudioClip::Load("roar"));
    // The second request must fail as well, but without adding to the log.
    EXPECT_EQ(nullptr, AudioClip::Load("roar"));
    EXPECT_EQ(1, log.Count("AUDIO: missing sound 'roar'"));
}

TEST(AudioClipLoad, BrokenFilesAreReportedNotPlayed) {
    ScratchContent content;
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before it is loaded.
    std::ofstream(content.Sound("noise.wav")) << "this is not a wave file";
    std::ofstream(content.Sound("junk.ogg")) << "OggS but nothing else";
    std::ofstream(content.Sound("empty.wav"));
    LogCapture log;
    for (const char* name : {"noise", "junk", "empty"}) {
        EXPECT_EQ(nullptr, AudioClip::Load(name)) << name;
        EXPECT_TRUE(log.Contains(std::string("cannot load sound '") + name + "'")) << name;
    }
    EXPECT_TRUE(log.Contains("not a readable Ogg Vorbis file"));
}

TEST(AudioClipLoad, NamesThatLeaveTheSoundsFolderAreRefused) {
    LogCapture log;
    // Climbing out at the start or midway, an absolute path, an empty name, a backslash and a
    // semicolon: all are turned down for their form, with a different message from that of a
    // missing sound.
    for (const char* name : {"../scenes/index", "/etc/passwd", "a/../../b", "", "bad\\name", "x;rm"}) {
        EXPECT_EQ(nullptr, AudioClip::Load(name)) << name;
        EXPECT_TRUE(log.Contains(std::string("bad sound name '") + name + "'")) << name;
    }
}

TEST(AudioClipContent, SourcesTakeTheirClipAndSettingsFromContent) {
    Runtime rt;
    std::vector<ContentError> errors;
    GameObject* o = ContentLoader::InstantiateText(
        R"({"name": "Music", "components": [
             {"type": "AudioSource", "clip": "sound:music_loop", "volume": 0.4, "loop": true, "playOnAwake": true}]})",
        "music.json", errors);
    ASSERT_NE(nullptr, o);
    // The message is only built when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    AudioSource* s = o->GetComponent<AudioSource>();
    ASSERT_NE(nullptr, s);
    // Holds because content and Load share one cached clip per name.
    EXPECT_EQ(AudioClip::Load("music_loop"), s->clip);
    EXPECT_FLOAT_EQ(0.4f, s->volume);
    EXPECT_TRUE(s->loop);
    // No step has run yet: playOnAwake has started the source during instantiation.
    EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioClipContent, AMissingSoundInContentIsAContentError) {
    Runtime rt;
    std::vector<ContentError> errors;
    LogCapture log;
    GameObject* o = ContentLoader::InstantiateText(
        R"({"name": "Enemy", "components": [{"type": "AudioSource", "clip": "sound:no_such_sound"}]})", "enemy.json",
        errors);
    // One bad clip refuses the whole object, not just its AudioSource.
    EXPECT_EQ(nullptr, o);
    // Must stop the test here, as front() below needs at least one error.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos, errors.front().Text().find("missing sound 'no_such_sound'")) << errors.front().Text();
    EXPECT_NE(std::string::npos, errors.front().Text().find("clip")) << errors.front().Text();
}
