#include "engine/prefs/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace ry {

ProfileLock::~ProfileLock() {
    Release();
}

ProfileLock::Result ProfileLock::Acquire(const std::string& directory) {
    Release();
    const std::string path = directory + "/prefs.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return Result::Unavailable;
    // flock, not fcntl: SQLite's own fcntl locks on the store file are a separate matter, and a
    // flock stays with this open file until it is closed or the process ends.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const bool inUse = errno == EWOULDBLOCK;
        ::close(fd);
        return inUse ? Result::InUse : Result::Unavailable;
    }
    m_fd = fd;
    return Result::Held;
}

void ProfileLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

}  // namespace ry
