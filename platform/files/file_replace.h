#pragma once
#include <string>
#include <string_view>

#include "platform/files/file_outcome.h"

// Replacing a data file so that a crash, a full disk or a killed process never leaves it torn.
//
// Contract of every platform's implementation:
// - The file is, at every moment, either wholly the old one or wholly the new one: the bytes go
//   to a hidden temporary beside it (`.NAME.tarvelin-save-XXXXXX`, a name no person would give a
//   file of their own; see RemoveLeftoverTemporaries), which is
//   flushed to the disk and renamed over the file, and then the folder itself is flushed.
// - When the folder refuses a new file (or the rename; on Windows also while another program
//   holds the file open) but the file itself is writable, the file is rewritten in place instead:
//   room for the new length is taken first, then it is written whole and flushed; a write that
//   fails midway puts the old bytes back as far as it can.
// - The replaced file keeps its owner, group and mode where the system allows. When a group that
//   grants its members more than everybody has cannot be kept on a new file, the file is
//   rewritten in place instead, so that the users it is shared with keep it. A new file gets the
//   mode a plain create would give it.
// - Links: a link is followed to its target, also when the target does not exist yet (a dangling
//   link stays a link and its target is made; on Windows it is first made empty through the link,
//   and stays so when the save then fails). In a sticky world-writable folder a link is
//   followed only when it belongs to the user or to the folder's owner (untrustedLink otherwise);
//   Windows has no such folders.
// - A file without any write permission is read-only, whoever the user is (noPermission), and
//   a name that stands for anything but a regular file is refused (notRegularFile).
// - On any failure the old file is left as it was and no temporary is left behind.
// Changes made by more than one copy of the program go through a FileLock (file_lock.h).

namespace files {

// What stands between `.NAME` and the six random letters and digits of a temporary.
inline constexpr const char* kTemporaryMark = ".tarvelin-save-";

Outcome ReplaceFile(const std::string& path, std::string_view bytes);

// Removes the hidden temporaries that a copy killed while replacing the file at `path` left
// beside it: only names of exactly their shape, never a user's own `.NAME.backup`. Call only while
// holding the file's lock: a live copy's temporary exists only then. Returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& path);

// Makes a write past the process's file-size limit fail (fileTooLarge) like any other failed
// write, where the system would otherwise end the process. Called once at start.
void FailWritesPastSizeLimit();

}  // namespace files
