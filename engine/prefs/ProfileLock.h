// ProfileLock: one game process per profile (internal to engine/prefs). The store holds an
// exclusive lock on "<profile>/prefs.lock" while it is open; a second copy of the game on the same
// profile finds it taken and is told the profile is in use, instead of both writing the store.
// The operating system lets go of the lock when the process ends, however it ends; the holder's
// process id is written in the file, so that a start that finds the lock held by a copy which is
// still ending (killed a moment ago, its memory still being freed) waits for it to let go instead
// of refusing the player.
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

    // Whether the process named in the profile's lock file is on its way out (ending, or ended and
    // not yet collected by its parent). False when the file names no process, or one that runs on.
    static bool HolderIsEnding(const std::string& directory);

private:
    int m_fd = -1;
};

}  // namespace ry
