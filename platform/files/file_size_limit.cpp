/*
 * Words the refusal of a file past its size limit, naming the limit in the largest unit that
 * divides it exactly.
 */
#include "platform/files/file_read.h"

namespace files {

std::string SizeText(size_t bytes) {
  constexpr size_t kKiB = 1024, kMiB = 1024 * 1024;
  // 1048576 gives "1 MiB", while 1536 falls through to "1536 bytes": nothing is rounded.
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

Outcome PastSizeLimit(const std::string& path, size_t maxBytes) {
  return {Failure::pastSizeLimit,
          path + ": larger than the " + SizeText(maxBytes) + " such a file can be; not read"};
}

}  // namespace files
