#pragma once
// Helpers shared by the POSIX implementations: where a name leads, and errno as an Outcome.
#include <sys/types.h>

#include <string>

#include "platform/files/file_outcome.h"

namespace files::posix {

// The folder that holds `path` ("." for a bare name) and the last part of it.
std::string FolderOf(const std::string& path);
std::string BaseOf(const std::string& path);

// The permissions a new data file gets (new_file_mode_posix.cpp, new_file_mode_web.cpp).
mode_t NewFileMode();

// The outcome of a failed system call: the reason for `error`, and "STEP PATH: message".
Outcome FromErrno(int error, const char* step, const std::string& path);

// Follows the links that `path` names, one by one, to what they finally name, which need not
// exist. A link in a sticky world-writable folder is followed only when it belongs to this user
// or to the folder's owner, as the kernel's protected-links rule has it.
Outcome ResolveLinks(const std::string& path, std::string* resolved);

}  // namespace files::posix
