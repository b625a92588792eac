// A game killed in the middle of play: the store it leaves opens intact and holds whole frames.
// Each test forks a child that plays against the store and dies (killed with SIGKILL, or exiting
// without closing the store); the parent then opens the store as the next run of the game would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "TempDirectory.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

using ry::Prefs;

namespace {

constexpr int kTotal = 100000;  // coins + level, in every committed state
constexpr float kFrame = 1.0f / 60.0f;

// Every frame moves one coin into the level: the coin leaves in the update, the level, its stamp
// and its progress are written in the after-update. A store holding half a frame breaks the sum.
class CoinMover : public ry::Component {
public:
    void OnUpdate() override { Prefs::SetInt("coins", Prefs::GetInt("coins", kTotal) - 1); }
    void OnAfterUpdate() override {
        const int level = Prefs::GetInt("level") + 1;
        Prefs::SetInt("level", level);
        Prefs::SetString("stamp", "level " + std::to_string(level));
        Prefs::SetFloat("progress", static_cast<float>(level) / kTotal);
    }
};

// Commits one purchase on frame 1; on frame 2 writes another, then reports and waits inside the
// frame until it is killed, so that frame never ends.
class StuckBuyer : public ry::Component {
public:
    int reportFd = -1;
    void OnUpdate() override {
        Prefs::SetInt("coins", ry::Time::FrameCount() == 1 ? 1000 : 900);
        Prefs::SetInt("level", ry::Time::FrameCount() == 1 ? 0 : 1);
    }
    void OnAfterUpdate() override {
        if (ry::Time::FrameCount() != 2)
            return;
        const char ready = 'r';
        if (write(reportFd, &ready, 1) != 1)
            _exit(4);
        for (;;)
            pause();  // until the parent's SIGKILL
    }
};

bool ReadExactly(int fd, void* out, size_t size) {
    auto* bytes = static_cast<char*>(out);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, bytes + done, size - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

[[noreturn]] void RunCoinMover(const std::string& directory, int reportFd) {
    if (!Prefs::Open(directory))
        _exit(3);
    ry::Runtime rt;
    rt.CreateGameObject("Mover")->AddComponent<CoinMover>();
    for (;;) {
        rt.Step(kFrame);
        const int level = Prefs::GetInt("level");  // committed: the frame has ended
        if (write(reportFd, &level, sizeof level) != static_cast<ssize_t>(sizeof level))
            _exit(4);
    }
}

[[noreturn]] void RunStuckBuyer(const std::string& directory, int reportFd) {
    if (!Prefs::Open(directory))
        _exit(3);
    ry::Runtime rt;
    auto* buyer = rt.CreateGameObject("Buyer")->AddComponent<StuckBuyer>();
    buyer->reportFd = reportFd;
    for (;;)
        rt.Step(kFrame);
}

class PrefsCrash : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Close(); }  // no open connection goes through fork
    void TearDown() override { Prefs::Close(); }
    test::TempDirectory dir;
};

TEST_F(PrefsCrash, AWriterKilledMidPlayLeavesWholeFramesOnly) {
    int previousLevel = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(0, pipe(fds));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunCoinMover(dir.Path(), fds[1]);
        }
        close(fds[1]);
        // Let it commit some frames (a different number each round), then kill it.
        const int framesToSee = 20 + 7 * round;
        int reportedLevel = -1;
        int seen = 0;
        while (seen < framesToSee && ReadExactly(fds[0], &reportedLevel, sizeof reportedLevel))
            ++seen;
        // The child has just reported the end of a frame; let it run on for a varying while so
        // that the kill lands at a different point of its frame each round, commits included.
        usleep(static_cast<useconds_t>(37 + (round * 613) % 1900));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        close(fds[0]);
        ASSERT_EQ(framesToSee, seen) << "the writer stopped early";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        ry::LogCapture log;
        ASSERT_TRUE(Prefs::Open(dir.Path()));
        EXPECT_EQ(0, log.ErrorCount()) << "the store opens as it is, nothing set aside";
        const int coins = Prefs::GetInt("coins", -1);
        const int level = Prefs::GetInt("level", -1);
        EXPECT_EQ(kTotal, coins + level);
        EXPECT_EQ("level " + std::to_string(level), Prefs::GetString("stamp"));
        EXPECT_EQ(static_cast<float>(level) / kTotal, Prefs::GetFloat("progress"));
        EXPECT_GE(level, reportedLevel) << "a frame that ended before the kill is kept";
        EXPECT_GT(level, previousLevel);
        previousLevel = level;
        Prefs::Close();
    }
}

TEST_F(PrefsCrash, AFrameCutShortLeavesNothingOfItself) {
    int report[2];
    ASSERT_EQ(0, pipe(report));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        RunStuckBuyer(dir.Path(), report[1]);
    }
    close(report[1]);
    char ready = 0;
    const bool reported = ReadExactly(report[0], &ready, 1);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    close(report[0]);
    ASSERT_TRUE(reported) << "the child never reached the middle of frame 2";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(1000, Prefs::GetInt("coins", -1)) << "frame 1 was committed";
    EXPECT_EQ(0, Prefs::GetInt("level", -1)) << "frame 2 never ended: none of it is kept";
}

TEST_F(PrefsCrash, AGameThatExitsWithoutClosingKeepsItsChanges) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!Prefs::Open(dir.Path()))
            _exit(3);
        Prefs::SetInt("Lifes", 2);
        Prefs::SetString("DateOfExit", "leaving");
        std::exit(0);  // no Close, no Save: the store closes with the program
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(2, Prefs::GetInt("Lifes"));
    EXPECT_EQ("leaving", Prefs::GetString("DateOfExit"));
}

}  // namespace
