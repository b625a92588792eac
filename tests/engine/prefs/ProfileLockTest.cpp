// The profile lock between processes: a copy of the game that plays on keeps its profile, and the
// next start is refused at once; a copy that is ending (killed a moment ago, its exit not yet done)
// is waited for, so that a player whose game was killed can start again straight away.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "TempDirectory.h"
#include "engine/prefs/ProfileLock.h"

using ry::ProfileLock;

namespace {

// Two pipes to a child: it says "ready" on one and goes on until the other is closed.
struct Pipes {
    int ready[2] = {-1, -1};
    int release[2] = {-1, -1};
    Pipes() {
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            ADD_FAILURE() << "no pipes";
    }
    ~Pipes() {
        for (int fd : {ready[0], ready[1], release[0], release[1]})
            if (fd >= 0)
                ::close(fd);
    }
    // In the child: keep only the ends it uses.
    void ChildSide() {
        ::close(ready[0]);
        ::close(release[1]);
    }
    void SayReady() {
        const char c = 'r';
        if (::write(ready[1], &c, 1) != 1)
            ::_exit(3);
    }
    void WaitForRelease() {
        char c;
        while (::read(release[0], &c, 1) > 0) {
        }
    }
    // In the parent.
    bool ChildIsReady() {
        ::close(ready[1]);
        ready[1] = -1;
        char c = 0;
        return ::read(ready[0], &c, 1) == 1 && c == 'r';
    }
    void Release() {
        ::close(release[1]);
        release[1] = -1;
    }
};

TEST(ProfileLock, ACopyThatPlaysOnKeepsTheProfileAndTheNextStartIsRefused) {
    test::TempDirectory dir;
    Pipes pipes;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pipes.ChildSide();
        ProfileLock lock;
        if (lock.Acquire(dir.Path()) != ProfileLock::Result::Held)
            ::_exit(2);
        pipes.SayReady();
        pipes.WaitForRelease();
        ::_exit(0);
    }
    ASSERT_TRUE(pipes.ChildIsReady());
    EXPECT_FALSE(ProfileLock::HolderIsEnding(dir.Path()));
    ProfileLock lock;
    EXPECT_EQ(ProfileLock::Result::InUse, lock.Acquire(dir.Path()));
    EXPECT_FALSE(lock.IsHeld());

    pipes.Release();
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ProfileLock::Result::Held, lock.Acquire(dir.Path())) << "the copy has ended";
    EXPECT_FALSE(ProfileLock::HolderIsEnding(dir.Path())) << "the file names this process now";
}

TEST(ProfileLock, ACopyThatIsEndingIsWaitedForInsteadOfRefused) {
    test::TempDirectory dir;
    Pipes pipes;
    // The holder has exited but its lock is not yet let go: a process of its own keeps the locked
    // file open until the test releases it (as a killed copy keeps it while its exit frees memory).
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        pipes.ChildSide();
        ProfileLock lock;
        if (lock.Acquire(dir.Path()) != ProfileLock::Result::Held)
            ::_exit(2);
        const pid_t keeper = ::fork();
        if (keeper < 0)
            ::_exit(4);
        if (keeper == 0) {
            pipes.WaitForRelease();
            ::_exit(0);
        }
        pipes.SayReady();
        ::_exit(0);
    }
    ASSERT_TRUE(pipes.ChildIsReady());
    // Until the holder has ended (and without collecting it, so that it stays in the process list).
    siginfo_t info{};
    ASSERT_EQ(0, ::waitid(P_PID, static_cast<id_t>(holder), &info, WEXITED | WNOWAIT));
    EXPECT_TRUE(ProfileLock::HolderIsEnding(dir.Path()));

    ProfileLock::Result result = ProfileLock::Result::Unavailable;
    ProfileLock lock;
    std::thread start([&] { result = lock.Acquire(dir.Path()); });
    // The ending copy lets go a moment later (however late the start comes to look, it must find
    // the profile free in the end; the pause only gives it the chance to find it still held).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pipes.Release();
    start.join();
    EXPECT_EQ(ProfileLock::Result::Held, result);
    EXPECT_TRUE(lock.IsHeld());

    int status = 0;
    ASSERT_EQ(holder, ::waitpid(holder, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ProfileLock, ALockFileNamingNoProcessIsNotAnEndingCopy) {
    test::TempDirectory dir;
    for (const char* text : {"", "junk\n", "-5\n", "12x\n"}) {
        std::FILE* f = std::fopen(dir.File("prefs.lock").c_str(), "w");
        ASSERT_NE(nullptr, f);
        std::fputs(text, f);
        std::fclose(f);
        EXPECT_FALSE(ProfileLock::HolderIsEnding(dir.Path())) << "'" << text << "'";
        ProfileLock lock;
        EXPECT_EQ(ProfileLock::Result::Held, lock.Acquire(dir.Path())) << "'" << text << "'";
    }
}

}  // namespace
