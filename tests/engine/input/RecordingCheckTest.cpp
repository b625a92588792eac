// What --replay accepts: a whole recording only. A file that is not a recording's file, one cut
// short, and one whose frames jump far past its last line are refused with the reason; a long
// calm recording still replays, because the recorder writes a line at least every
// InputLog::kMaxQuietFrames frames.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/input/InputLog.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScratchDirectory.h"

using namespace ry;

namespace {

// Gives files to InputLog::ReadRecording and checks what it accepts. Each RefusedCase holds a test
// name, the content of a file and a part of the expected error; the parameterised test writes the
// content to a scratch file and expects a refusal that also names the path. The plain tests cover
// paths that are no regular file, and an input-free recording made by a real Runtime, which must
// read back whole.
struct RefusedCase {
    const char* name;
    const char* text;
    const char* expected;
};

class RefusedRecordings : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRecordings, AreNotReplayed) {
    inputtest::ScratchDirectory dir;
    const std::string path = dir.File("run.log");
    // Binary mode writes the text unchanged, so a missing final newline reaches the reader as
    // such.
    std::ofstream(path, std::ios::binary) << GetParam().text;
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputLog::ReadRecording(path, script, error));
    EXPECT_NE(std::string::npos, error.find(GetParam().expected)) << error;
    EXPECT_NE(std::string::npos, error.find(path)) << error;
}

// Gaps count from the line before: 5000 - 1 = 4999. The lambda turns the name field into the
// test's suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedRecordings,
    ::testing::Values(
        RefusedCase{"EndFarBeyondTheLastEntry", "ryvane-input 1\n1 dt 0.016666668\n9000000000000000000 end\n",
                    "frame 9000000000000000000 comes 8999999999999999999 frames after the line before it"},
        RefusedCase{"EntryFarBeyondThePrevious", "ryvane-input 1\n1 dt 0.016666668\n5000 key 106 down\n5001 end\n",
                    "frame 5000 comes 4999 frames after"},
        RefusedCase{"NoEndLine", "ryvane-input 1\n1 dt 0.016666668\n4 key 106 down\n", "cut short (it has no end line"},
        RefusedCase{"LastLineCut", "ryvane-input 1\n1 dt 0.016666668\n4 key 106 down\n5 en", "unknown record 'en'"},
        RefusedCase{"EndLineWithoutNewline", "ryvane-input 1\n1 dt 0.016666668\n5 end",
                    "cut short (its last line is incomplete)"},
        RefusedCase{"Empty", "", "empty file"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(RecordingFiles, AFifoOrAFolderIsRefusedWithoutWaiting) {
    inputtest::ScratchDirectory dir;
    const std::string fifo = dir.File("pipe.log");
    // Nobody opens the write end, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputLog::ReadRecording(fifo, script, error));
    EXPECT_NE(std::string::npos, error.find("is a pipe (FIFO), not a file")) << error;
    EXPECT_FALSE(InputLog::ReadRecording(dir.Path(), script, error));
    EXPECT_NE(std::string::npos, error.find("is a folder, not a file")) << error;
    EXPECT_EQ(std::string::npos, error.find("too large")) << error;
}

TEST(RecordingFiles, ALongCalmRecordingStillReplays) {
    inputtest::ScratchDirectory dir;
    const std::string path = dir.File("calm.log");
    // Three full quiet stretches and seven frames more, so the recorder has to write in between
    // even though nothing changes.
    const int64_t frames = 3 * InputLog::kMaxQuietFrames + 7;
    {
        Runtime rt;
        InputSystem& input = rt.GetSubsystem<InputSystem>();
        std::string error;
        ASSERT_TRUE(input.StartRecording(path, error)) << error;
        rt.StepFrames(static_cast<int>(frames));
        ASSERT_TRUE(input.StopRecording(error)) << error;
    }
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputLog::ReadRecording(path, script, error)) << error;
    // The end line carries the last frame, so calm frames after the last entry count too.
    EXPECT_EQ(frames, script.LastFrame());
    int frameTimes = 0;
    for (const InputScript::Entry& e : script.Entries())
        frameTimes += e.kind == InputScript::Kind::FrameTime ? 1 : 0;
    // One line at frame 1 and at least one in each of the three quiet stretches: 1 + 3 = 4.
    EXPECT_GE(frameTimes, 4) << "the calm frame time is written again now and then";
}

}  // namespace
