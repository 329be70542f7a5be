#pragma once
#include <string>

#include "platform/files/file_outcome.h"

// Reading a data file whole, without ever waiting on something that is not a file.

namespace files {

struct FileBytes {
  Outcome outcome;
  bool exists =
      false;  // false with a good outcome: nothing stands under the name (a dangling link too)
  std::string bytes;
};

// The bytes of the regular file at `path`. Links are followed by the rule of `ReplaceFile`
// (file_replace.h). A device, pipe, socket or folder is refused without being opened for long
// (notRegularFile): a pipe with no writer never holds the program.
FileBytes ReadRegularFile(const std::string& path);

}  // namespace files
