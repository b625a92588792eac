#include "engine/prefs/ProfileLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace ry {
namespace {

// How long a start waits for a copy that is ending to let go (its exit frees its memory first,
// which may take a while on a busy machine), and how often it looks again meanwhile.
constexpr auto kEndingWait = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(10);
// A holder named in the file that has already gone from the process list lets go at once; a few
// looks cover the moment between its exit and the lock coming free.
constexpr int kGoneLooks = 5;

std::string LockPath(const std::string& directory) {
    return directory + "/prefs.lock";
}

// The process id the lock file names; 0 when it names none.
pid_t HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
    if (n <= 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0 || (*end != '\n' && *end != '\0'))
        return 0;
    return static_cast<pid_t>(pid);
}

void WriteHolder(int fd) {
    char text[32];
    const int n = std::snprintf(text, sizeof(text), "%ld\n", static_cast<long>(::getpid()));
    if (n > 0 && ::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, text, static_cast<size_t>(n), 0);
        (void)written;  // the lock holds without it: only the wait for an ending copy needs the id
    }
}

enum class Holder { Running, Ending, Gone };

// From /proc/PID/stat: the state letter and the kernel's flags word (PF_EXITING is set from the
// first moment of the process's exit).
Holder StateOf(pid_t pid) {
    if (pid <= 0)
        return Holder::Running;  // unknown: taken as a copy that plays on
    char path[48];
    std::snprintf(path, sizeof(path), "/proc/%ld/stat", static_cast<long>(pid));
    std::FILE* file = std::fopen(path, "re");
    if (!file)
        return ::kill(pid, 0) == 0 || errno == EPERM ? Holder::Running : Holder::Gone;
    char line[1024] = {};
    const size_t n = std::fread(line, 1, sizeof(line) - 1, file);
    std::fclose(file);
    line[n] = '\0';
    // "pid (name) S ppid pgrp session tty tpgid flags ...": the name may hold spaces and brackets.
    const char* rest = std::strrchr(line, ')');
    if (!rest)
        return Holder::Running;
    char state = 0;
    unsigned long flags = 0;
    if (std::sscanf(rest + 1, " %c %*d %*d %*d %*d %*d %lu", &state, &flags) != 2)
        return Holder::Running;
    constexpr unsigned long kExiting = 0x4;  // PF_EXITING
    if (state == 'Z' || state == 'X' || (flags & kExiting) != 0)
        return Holder::Ending;
    return Holder::Running;
}

}  // namespace

ProfileLock::~ProfileLock() {
    Release();
}

ProfileLock::Result ProfileLock::Acquire(const std::string& directory) {
    Release();
    const std::string path = LockPath(directory);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return Result::Unavailable;
    // flock, not fcntl: SQLite's own fcntl locks on the store file are a separate matter, and a
    // flock stays with this open file until it is closed or the process ends.
    const auto giveUp = std::chrono::steady_clock::now() + kEndingWait;
    int goneLooks = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return Result::Unavailable;
        }
        const Holder holder = StateOf(HolderOf(fd));
        const bool waitOn = (holder == Holder::Ending && std::chrono::steady_clock::now() < giveUp) ||
                            (holder == Holder::Gone && ++goneLooks <= kGoneLooks);
        if (!waitOn) {
            ::close(fd);
            return Result::InUse;
        }
        std::this_thread::sleep_for(kPoll);
    }
    m_fd = fd;
    WriteHolder(fd);
    return Result::Held;
}

void ProfileLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool ProfileLock::HolderIsEnding(const std::string& directory) {
    const int fd = ::open(LockPath(directory).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const pid_t pid = HolderOf(fd);
    ::close(fd);
    return StateOf(pid) == Holder::Ending;
}

}  // namespace ry
