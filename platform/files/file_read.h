#pragma once
#include <cstddef>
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
// (notRegularFile): a pipe with no writer never holds the program. A file of more than `maxBytes`
// is refused before its bytes are read (pastSizeLimit), so memory stays in proportion to what the
// file can be: each kind of file says its own limit, with the reason, beside its reader.
FileBytes ReadRegularFile(const std::string& path, size_t maxBytes);

// "1 MiB", "64 KiB", "300 bytes": a limit as the messages say it.
std::string SizeText(size_t bytes);

// The outcome of a file past its limit, saying the limit.
Outcome PastSizeLimit(const std::string& path, size_t maxBytes);

}  // namespace files
