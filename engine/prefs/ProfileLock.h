// ProfileLock: one game process per profile (internal to engine/prefs). The store holds an
// exclusive lock on "<profile>/prefs.lock" while it is open; a second copy of the game on the same
// profile finds it taken and is told the profile is in use, instead of both writing the store.
// The operating system lets go of the lock when the process ends, however it ends.
#pragma once

#include <string>

namespace ry {

class ProfileLock {
public:
    enum class Result {
        Held,         // this process holds the profile now
        InUse,        // another process holds it
        Unavailable,  // no lock file can be made here (a read-only folder): nobody can write either
    };

    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    Result Acquire(const std::string& directory);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace ry
