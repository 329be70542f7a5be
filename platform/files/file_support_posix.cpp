/*
 * Turns errno values into outcomes and walks symbolic links one at a time, so that each can be
 * judged before it is followed. ResolveLinks looks at the current name with lstat, asks MayFollow
 * about a link it finds there, reads the target and goes round again until the name is no link or
 * does not exist. Only links in the last part of the name are walked here; the system follows
 * those in the folders before it.
 */
#include "platform/files/file_support_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace files::posix {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on links in one lookup

Failure FailureOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return Failure::noPermission;
    case EROFS: return Failure::readOnlyStorage;
    case ENOSPC:
    case EDQUOT: return Failure::diskFull;
    case EFBIG: return Failure::fileTooLarge;
    case ELOOP: return Failure::linkLoop;
    default: return Failure::other;
  }
}

bool ReadLink(const std::string& path, std::string* target) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    // readlink cuts a long target without an error, so a result that fills the buffer may be
    // incomplete. A 256-byte target is read again with 512.
    if (static_cast<size_t>(length) < buffer.size()) {
      target->assign(buffer.data(), static_cast<size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The protected-links rule: in a sticky folder that everybody may write, another user could
// have planted the link to make our write land in a file of theirs or ours.
bool MayFollow(const struct stat& link, const std::string& folder) {
  struct stat dir;
  // A folder that cannot be examined counts as one whose links are not followed.
  if (stat(folder.c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
  return !shared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a" the text before the slash is empty, so the root is named outright.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Outcome FromErrno(int error, const char* step, const std::string& path) {
  return {FailureOf(error), std::string(step) + " " + path + ": " + std::strerror(error)};
}

Outcome ResolveLinks(const std::string& path, std::string* resolved) {
  std::string current = path;
  // The bound is inclusive: 40 links use passes 0 to 39, and pass 40 looks at what the last one
  // names. A 41st link ends in ELOOP.
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0) {
      // A missing name is a success, so a dangling link resolves to the name it points at.
      if (errno != ENOENT) return FromErrno(errno, "look up", current);
      *resolved = current;
      return {};
    }
    if (!S_ISLNK(st.st_mode)) {
      *resolved = current;
      return {};
    }
    const std::string folder = FolderOf(current);
    if (!MayFollow(st, folder)) {
      return {Failure::untrustedLink,
              current + ": a link of another user in a shared folder is not followed"};
    }
    std::string target;
    if (!ReadLink(current, &target)) return FromErrno(errno, "read link", current);
    // A relative target counts from the link's own folder: "/a/b" pointing to "c" gives "/a/c".
    current = target.starts_with('/') || folder == "." ? target : folder + "/" + target;
  }
  return FromErrno(ELOOP, "follow", path);
}

}  // namespace files::posix
