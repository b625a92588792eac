// RegularFile: reads a whole file that content or a recording names, refusing anything that is not
// a plain file (a FIFO would block the game forever, a folder or a device reads as nonsense) and
// anything larger than the caller allows. Every loader of content and recordings reads through it.
//
// Depends on: POSIX open/fstat/read only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ry {

class RegularFile {
public:
    enum class Status {
        Ok,
        Missing,     // no such file
        NotRegular,  // a folder, a FIFO, a device, a socket
        TooLarge,    // larger than the caller allows
        Unreadable,  // permission denied, an I/O error
    };

    // Reads all of `path` into `bytes`. On failure `reason` says why in words ("is a folder, not a
    // file"), ready to follow the file name in a message.
    static Status Read(const std::string& path, size_t maxBytes, std::string& bytes, std::string& reason);
    // True when `path` names a regular file (symbolic links followed).
    static bool Exists(const std::string& path);
};

}  // namespace ry
