/*
 * Takes an exclusive, non-blocking flock on a file in the data folder and ties it to one
 * descriptor: Acquire opens and locks, moves pass the descriptor on, and closing it gives the lock
 * up.
 */
#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);
}

FolderLock::Outcome FolderLock::Acquire(const std::string& folder, FolderLock& out,
                                        std::string* why) {
    const std::string path = folder + "/" + kFileName;
    // Opening an existing file changes nothing in it, not even its times.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno and so turn a lock held elsewhere into a
        // plain failure.
        int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) {
            if (why) *why = "another instance is already running with the data folder " + folder;
            return Outcome::HeldElsewhere;
        }
        if (why) *why = "cannot lock " + path + ": " + std::strerror(err);
        return Outcome::Failed;
    }
    // Assigning an empty lock closes any descriptor out already held.
    out = FolderLock();
    out.fd_ = fd;
    return Outcome::Locked;
}

}  // namespace eng
