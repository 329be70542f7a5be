#pragma once
#include <cstdint>
#include <string>

#include "platform/files/file_outcome.h"

// The lock around a read-modify-write of a data file, so that two copies of the program on one
// folder never interleave their changes.
//
// Contract of every platform's implementation:
// - Exclusive among all FileLocks on the same file, in any process or thread (a thread never
//   takes a second one while it holds one), however its path is spelled (links, another drive or
//   share, Windows' short names); advisory only: other programs are not stopped. On Windows the
//   processes are those of one session.
// - Never holds the user up for long: waits at most `waitMs`, then gives up (lockBusy).
// - Works where the folder is read-only but the file is writable, and where the file does not
//   exist yet; creates nothing that stays behind after the lock is released.
// - Released by the destructor, and by the system when the process dies.
// - Where the file system offers no locks at all, it is held at once and guards nothing, so that
//   saving still works there.

namespace files {

inline constexpr int kLockWaitMs = 1000;

class FileLock {
 public:
  explicit FileLock(const std::string& path, int waitMs = kLockWaitMs);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return outcome_.ok(); }
  // Why the lock is not held.
  const Outcome& outcome() const { return outcome_; }

 private:
  intptr_t handle_ = -1;  // the platform's handle of what is locked
  Outcome outcome_;
};

}  // namespace files
