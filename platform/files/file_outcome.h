#pragma once
#include <string>

// What became of an operation on a data file, in terms the screens can put to the user. Every
// platform maps its own error codes onto these reasons.

namespace files {

enum class Failure {
  none,
  noPermission,     // the file or its folder may not be read or written by this user
  readOnlyStorage,  // the file system is mounted read-only
  diskFull,         // no space (or quota) left
  fileTooLarge,     // the process's file-size limit
  pastSizeLimit,    // larger than the file can be for what it holds (ReadRegularFile's limit)
  notRegularFile,   // a folder, device, pipe or socket stands under the name
  untrustedLink,    // a link in a shared folder that is followed only for its folder's owner or the
                    // user
  linkLoop,         // links that lead round in a circle, or too many of them
  lockBusy,         // another copy held the file's lock for longer than we wait
  other,            // anything else; `detail` says what
};

struct Outcome {
  Failure failure = Failure::none;
  // For standard error and logs: the step, the file and the system's own message. Empty on success.
  std::string detail;

  bool ok() const { return failure == Failure::none; }
};

}  // namespace files
