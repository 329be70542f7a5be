#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_read.h"
#include "platform/files/file_support_posix.h"

namespace files {

FileBytes ReadRegularFile(const std::string& path, size_t maxBytes) {
  FileBytes result;
  std::string real;
  result.outcome = posix::ResolveLinks(path, &real);
  if (!result.outcome.ok()) return result;

  struct stat named;
  if (lstat(real.c_str(), &named) != 0) {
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
  if (static_cast<unsigned long long>(opened.st_size) > maxBytes) {
    close(fd);
    result.outcome = PastSizeLimit(real, maxBytes);
    return result;
  }
  result.bytes.reserve(static_cast<size_t>(opened.st_size));
  // The size is checked again as the bytes come: a file that grows while it is read (or one whose
  // size the system does not know) still stops at the limit.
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
    if (result.bytes.size() + static_cast<size_t>(got) > maxBytes) {
      result.outcome = PastSizeLimit(real, maxBytes);
      std::string().swap(result.bytes);
      break;
    }
    result.bytes.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return result;
}

}  // namespace files
