#pragma once
// One process per data folder: an flock on a file in the folder, held for
// the life of the lock object (and so of the process that keeps it). The
// kernel lets go when the process dies, however it dies.

#include <string>

#include "engine/core/Result.h"

namespace eng {

class FolderLock {
  public:
    enum class Outcome { Locked, HeldElsewhere, Failed };

    FolderLock() = default;
    FolderLock(FolderLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FolderLock& operator=(FolderLock&& o) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the lock without waiting. `why` says what went wrong otherwise;
    // a folder held by another process is left exactly as it was.
    static Outcome Acquire(const std::string& folder, FolderLock& out, std::string* why);
    bool held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "instance.lock";

  private:
    int fd_ = -1;
};

}  // namespace eng
