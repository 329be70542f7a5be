#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/files/file_read.h"
#include "platform/files/file_replace.h"
#include "platform/files/file_support_posix.h"

namespace files {

namespace {

constexpr size_t kTemporarySuffix = 6;  // mkostemp's XXXXXX

std::string TemporaryPattern(const std::string& real) {
  return posix::FolderOf(real) + "/." + posix::BaseOf(real) + kTemporaryMark + "XXXXXX";
}

bool WriteAllAt(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    ssize_t written = pwrite(fd, bytes.data(), bytes.size(), at);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
    at += written;
  }
  return true;
}

mode_t ModeOfNewFile() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Whether this user may write the existing file. No write bit at all means read-only for
// everybody, root included, who would otherwise write anything.
Outcome CheckWritable(const std::string& real, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return {Failure::noPermission, real + ": the file is read-only"};
  if (faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0)
    return posix::FromErrno(errno, "write", real);
  return {};
}

// A refusal by the folder (or by a sticky folder for another's file), not by the disk: the file
// itself may still take the bytes.
bool FolderRefused(int error) { return error == EACCES || error == EPERM; }

enum class Fallback { none, inPlace };

// The crash-safe way: a temporary beside the file, synced, renamed over it, the folder synced.
// `fallback` is set when the folder refused and the file may still be rewritten in place.
Outcome ReplaceByRename(const std::string& real, const struct stat* old, std::string_view bytes,
                        Fallback* fallback) {
  std::string temporary = TemporaryPattern(real);
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    if (old && FolderRefused(errno)) *fallback = Fallback::inPlace;
    return posix::FromErrno(errno, "create a file in", posix::FolderOf(real));
  }
  auto fail = [&](const char* step) {
    Outcome outcome = posix::FromErrno(errno, step, temporary);
    close(fd);
    unlink(temporary.c_str());
    return outcome;
  };
  if (old) {
    // Keep owner and group where allowed. A group that cannot be kept, and that grants its
    // members more than everybody has, would take the file from the users it is shared with:
    // then the file is rewritten in place instead.
    if (fchown(fd, old->st_uid, old->st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
      struct stat mine;
      const bool groupMatters = ((old->st_mode >> 3) & ~old->st_mode & 07) != 0;
      if (groupMatters && (fstat(fd, &mine) != 0 || mine.st_gid != old->st_gid)) {
        *fallback = Fallback::inPlace;
        return fail("keep the group of");
      }
    }
  }
  if (fchmod(fd, old ? old->st_mode & 07777 : ModeOfNewFile()) != 0) return fail("set the mode of");
  if (!WriteAllAt(fd, bytes, 0)) return fail("write");
  if (fsync(fd) != 0) return fail("sync");
  if (close(fd) != 0) {
    Outcome outcome = posix::FromErrno(errno, "close", temporary);
    unlink(temporary.c_str());
    return outcome;
  }
  if (rename(temporary.c_str(), real.c_str()) != 0) {
    if (old && FolderRefused(errno)) *fallback = Fallback::inPlace;
    Outcome outcome = posix::FromErrno(errno, "rename over", real);
    unlink(temporary.c_str());
    return outcome;
  }
  int folder = open(posix::FolderOf(real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return {};
}

// Where no new file may be made: the file is written whole where it stands. Room for a longer
// file is taken first, so a full disk or a size limit refuses before any byte changes; a write
// that still fails midway puts the old bytes back.
Outcome RewriteInPlace(const std::string& real, const struct stat& old, std::string_view bytes) {
  int fd = open(real.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return posix::FromErrno(errno, "open", real);
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != old.st_ino ||
      opened.st_dev != old.st_dev) {
    close(fd);
    return {Failure::notRegularFile, real + ": the file changed under its name"};
  }
  const FileBytes before = ReadRegularFile(real, static_cast<size_t>(opened.st_size));
  const off_t oldSize = opened.st_size, newSize = static_cast<off_t>(bytes.size());
  if (newSize > oldSize) {
    int error = posix_fallocate(fd, oldSize, newSize - oldSize);
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
      (void)!ftruncate(
          fd, oldSize);  // the room taken is given back where it can be; the failure is told
      close(fd);
      return posix::FromErrno(error, "make room in", real);
    }
  }
  if (!WriteAllAt(fd, bytes, 0) || ftruncate(fd, newSize) != 0 || fsync(fd) != 0) {
    Outcome outcome = posix::FromErrno(errno, "rewrite", real);
    if (before.outcome.ok() && WriteAllAt(fd, before.bytes, 0)) {
      // The old bytes are put back as far as the system lets; the failure is told either way.
      (void)!ftruncate(fd, oldSize);
      fsync(fd);
    }
    close(fd);
    return outcome;
  }
  if (close(fd) != 0) return posix::FromErrno(errno, "close", real);
  return {};
}

bool IsTemporaryOf(const char* entry, const std::string& base) {
  const std::string start = "." + base + kTemporaryMark;
  if (std::strlen(entry) != start.size() + kTemporarySuffix ||
      start.compare(0, start.size(), entry, start.size()) != 0) {
    return false;
  }
  for (const char* c = entry + start.size(); *c; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

}  // namespace

Outcome ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string real;
  Outcome resolved = posix::ResolveLinks(path, &real);
  if (!resolved.ok()) return resolved;

  struct stat old;
  const bool exists = lstat(real.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return posix::FromErrno(errno, "look up", real);
  if (exists) {
    if (!S_ISREG(old.st_mode)) return {Failure::notRegularFile, real + ": not a regular file"};
    Outcome writable = CheckWritable(real, old);
    if (!writable.ok()) return writable;
  }
  Fallback fallback = Fallback::none;
  Outcome replaced = ReplaceByRename(real, exists ? &old : nullptr, bytes, &fallback);
  if (fallback == Fallback::inPlace) return RewriteInPlace(real, old, bytes);
  return replaced;
}

int RemoveLeftoverTemporaries(const std::string& path) {
  std::string real;
  if (!posix::ResolveLinks(path, &real).ok()) return 0;
  const std::string base = posix::BaseOf(real);
  DIR* folder = opendir(posix::FolderOf(real).c_str());
  if (!folder) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(folder)) {
    if (!IsTemporaryOf(entry->d_name, base)) continue;
    struct stat st;
    if (fstatat(dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
      continue;
    if (unlinkat(dirfd(folder), entry->d_name, 0) == 0) ++removed;
  }
  closedir(folder);
  return removed;
}

void FailWritesPastSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

}  // namespace files
