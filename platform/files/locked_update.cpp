/*
 * Keeps one lock from the cleaning through the reading and the edit to the replacement, so that
 * other holders of this lock cannot update in between.
 */
#include "platform/files/locked_update.h"

#include "platform/files/file_lock.h"
#include "platform/files/file_replace.h"

namespace files {

Outcome UpdateFile(const std::string& path, size_t maxBytes, const FileEdit& edit, int waitMs) {
  FileLock lock(path, waitMs);
  if (!lock.held()) return lock.outcome();
  RemoveLeftoverTemporaries(path);
  const FileBytes current = ReadRegularFile(path, maxBytes);
  if (!current.outcome.ok()) return current.outcome;
  const std::optional<std::string> bytes = edit(current);
  // No value means success without writing; an empty string still replaces the file.
  if (!bytes) return {};
  return ReplaceFile(path, *bytes);
}

}  // namespace files
