/*
 * Reads a file whole in stages: links are resolved, the name's type is checked, the file is opened
 * and its type checked again on the descriptor, then it is read to the end. The first stage that
 * fails sets the outcome and ends the work.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_read.h"
#include "platform/files/file_support_posix.h"

namespace files {

FileBytes ReadRegularFile(const std::string& path) {
  FileBytes result;
  std::string real;
  result.outcome = posix::ResolveLinks(path, &real);
  if (!result.outcome.ok()) return result;

  struct stat named;
  // lstat, because the links are already resolved: a link found here now is refused as not
  // regular.
  if (lstat(real.c_str(), &named) != 0) {
    // ENOENT keeps the good outcome, so the caller can tell a file not yet made from one that
    // cannot be looked up.
    if (errno != ENOENT) result.outcome = posix::FromErrno(errno, "look up", real);
    return result;
  }
  result.exists = true;
  if (!S_ISREG(named.st_mode)) {
    result.outcome = {Failure::notRegularFile, real + ": not a regular file"};
    return result;
  }
  // Non-blocking and checked again once open: something swapped in under the name meanwhile
  // (a pipe, a link) is refused instead of waited on.
  int fd = open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result.outcome = posix::FromErrno(errno, "open", real);
    return result;
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(fd);
    result.outcome = {Failure::notRegularFile, real + ": not a regular file"};
    return result;
  }
  char chunk[4096];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.outcome = posix::FromErrno(errno, "read", real);
      result.bytes.clear();
      break;
    }
    if (got == 0) break;
    // A short count is not the end, only 0 is: 5000 bytes can come as 4096, 904, then 0.
    result.bytes.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return result;
}

}  // namespace files
