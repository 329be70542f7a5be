#pragma once
// Helpers shared by the POSIX implementations: where a name leads, and errno as an Outcome.
#include <string>

#include "platform/files/file_outcome.h"

namespace files::posix {

// The folder that holds `path` ("." for a bare name) and the last part of it.
std::string FolderOf(const std::string& path);
std::string BaseOf(const std::string& path);

// The outcome of a failed system call: the reason for `error`, and "STEP PATH: message".
Outcome FromErrno(int error, const char* step, const std::string& path);

// Follows the links that `path` names, one by one, to what they finally name, which need not
// exist. A link in a sticky world-writable folder is followed only when it belongs to this user
// or to the folder's owner, as the kernel's protected-links rule has it.
Outcome ResolveLinks(const std::string& path, std::string* resolved);

}  // namespace files::posix
