/*
 * Loads a whole file into a string once the open descriptor has proved to be a regular file within
 * the caller's limit. Read goes through open, fstat, the size check and a read loop, and its
 * failure exits fill in a reason and leave bytes empty. Exists asks about the path without opening
 * it.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ry {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a pipe (FIFO), not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    return "is not a regular file";
}

}  // namespace

RegularFile::Status RegularFile::Read(const std::string& path, size_t maxBytes, std::string& bytes,
                                      std::string& reason) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever. It is
    // refused below, before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because building the reason string may change errno.
        const int err = errno;
        reason = err == ENOENT || err == ENOTDIR ? "does not exist"
                                                 : std::string("cannot be opened (") + std::strerror(err) + ")";
        // ENOTDIR means a parent in the path is itself a file, as in "a.txt/b", so it counts as
        // missing too.
        return err == ENOENT || err == ENOTDIR ? Status::Missing : Status::Unreadable;
    }
    struct stat st {};
    // Asked of the descriptor and not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        reason = std::string("cannot be read (") + std::strerror(errno) + ")";
        ::close(fd);
        return Status::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = KindOf(st.st_mode);
        ::close(fd);
        return Status::NotRegular;
    }
    // The limit is inclusive and tested before the resize, so an oversized file costs no memory.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        reason = "is too large (" + std::to_string(static_cast<long long>(st.st_size)) + " bytes, at most " +
                 std::to_string(maxBytes) + ")";
        ::close(fd);
        return Status::TooLarge;
    }
    // A regular file never blocks; clear the flag anyway so a short read means the end.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // read may return less than asked for, so each round continues at got. Bytes appended after
    // the fstat are not read.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            bytes.clear();
            return Status::Unreadable;
        }
        if (n == 0)
            break;  // the file shrank while being read: keep what is there
        got += static_cast<size_t>(n);
    }
    // Cuts the unread tail: a file measured at 100 bytes that ends after 60 leaves 60.
    bytes.resize(got);
    ::close(fd);
    return Status::Ok;
}

bool RegularFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace ry
