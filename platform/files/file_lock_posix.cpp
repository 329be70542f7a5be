#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files/file_lock.h"
#include "platform/files/file_support_posix.h"

namespace files {

// The lock is taken on the folder that holds the file: a folder can be opened and locked where
// it is read-only, before the file exists, and leaves no lock file behind. flock belongs to the
// open folder, so two threads with their own FileLock exclude each other as two processes do.
FileLock::FileLock(const std::string& path, int waitMs) {
  std::string real;
  if (!posix::ResolveLinks(path, &real).ok())
    real = path;  // the read or write that follows says why
  const std::string folder = posix::FolderOf(real);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) {
    // A folder that may be searched but not listed: the file itself is locked, which serves as
    // long as it is rewritten in place, as a folder that takes no new file has it. Without even
    // that, the save goes on unguarded rather than never at all.
    constexpr int kFileFlags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    fd = open(real.c_str(), O_RDONLY | kFileFlags);
    if (fd < 0) fd = open(real.c_str(), O_WRONLY | kFileFlags);
    if (fd < 0) return;
  }
  if (fd < 0) {
    outcome_ = posix::FromErrno(errno, "open folder", folder);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  auto nap = std::chrono::milliseconds(1);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // A file system without locks (some network ones refuse a folder's): saving goes on unguarded
    // rather than never at all.
    if (errno == ENOLCK || errno == EBADF || errno == EINVAL || errno == EOPNOTSUPP) break;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      outcome_ = posix::FromErrno(errno, "lock folder", folder);
      close(fd);
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome_ = {Failure::lockBusy, "lock folder " + folder + ": another copy kept it locked"};
      close(fd);
      return;
    }
    std::this_thread::sleep_for(nap);
    nap = std::min(nap * 2, std::chrono::milliseconds(20));
  }
  handle_ = fd;
}

FileLock::~FileLock() {
  if (handle_ >= 0) close(static_cast<int>(handle_));  // closing releases the lock
}

}  // namespace files
