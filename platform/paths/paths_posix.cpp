// The places of paths.h on Linux and other POSIX systems.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/paths/executable_folder.h"
#include "platform/paths/paths.h"

// Set by the build: the data folder relative to the installed executable's folder, from the
// install layout (bin/ and share/tarvelin under one prefix give "../share/tarvelin"), so that an
// install under any prefix or DESTDIR finds its data.
#ifndef TARVELIN_DATA_FROM_BIN
#define TARVELIN_DATA_FROM_BIN "../share/tarvelin"
#endif
#ifndef TARVELIN_LOCALE_FROM_BIN
#define TARVELIN_LOCALE_FROM_BIN "../share/locale"
#endif

namespace paths {

bool IsPathSeparator(char c) { return c == '/'; }

bool InstalledCopy() { return false; }

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// HOME counts only as an absolute path, as XDG_DATA_HOME does: a relative one would put the
// records wherever the program happens to be started. The password database has the rest.
std::string HomeFolder() {
  if (std::string home = Environment("HOME"); home.starts_with('/')) return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir) : std::string();
}

}  // namespace

namespace {

// `relative` to the executable's folder; "" when the executable's place cannot be told.
std::string BesideExecutable(const char* relative) {
  const std::filesystem::path folder = ExecutableFolder();
  if (folder.empty()) return "";
  return (folder / relative).lexically_normal().string();
}

}  // namespace

std::string InstalledDataFolder() { return BesideExecutable(TARVELIN_DATA_FROM_BIN); }

std::string InstalledLocaleFolder() { return BesideExecutable(TARVELIN_LOCALE_FROM_BIN); }

std::string UserRecordsFolder() {
  // XDG_DATA_HOME counts only as an absolute path; a relative one is ignored.
  std::string base = Environment("XDG_DATA_HOME");
  if (base.empty() || base.front() != '/') {
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    base = JoinPath(home, ".local/share");
  }
  return JoinPath(base, "tarvelin");
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::error_code error;
  const std::filesystem::path working = std::filesystem::current_path(error);
  if (error) return path;
  return path.empty() ? working.string() : (working / path).lexically_normal().string();
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// Folders are made private (0700), as XDG data folders are meant to be.
bool MakeFolders(const std::string& folder, std::string* reason) {
  std::string made;
  size_t at = 0;
  while (at != std::string::npos) {
    at = folder.find('/', at + 1);
    made = folder.substr(0, at);
    if (made.empty() || mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
    if (reason != nullptr) *reason = made + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace paths
