#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/files/file_lock.h"
#include "platform/files/file_outcome.h"
#include "platform/files/file_read.h"

// A change to a data file made from what the file holds now, not from what was read earlier.

namespace files {

// Given the file as it stands (it may not exist), the bytes it should hold, or nothing to leave
// it untouched.
using FileEdit = std::function<std::optional<std::string>(const FileBytes& current)>;

// Under the file's lock: removes leftover temporaries, reads the file afresh, lets `edit` decide
// and replaces the file with what it returns (file_replace.h). A file that exists but cannot be
// read is not edited (its failure is returned), as writing it would lose what it holds; nor is one
// past `maxBytes` (ReadRegularFile).
Outcome UpdateFile(const std::string& path, size_t maxBytes, const FileEdit& edit,
                   int waitMs = kLockWaitMs);

}  // namespace files
