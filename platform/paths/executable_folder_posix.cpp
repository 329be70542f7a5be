/*
 * Follows the /proc/self/exe link to the running executable and returns its parent folder, or an
 * empty path on failure.
 */
#include <system_error>

#include "platform/paths/executable_folder.h"

namespace paths {

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || executable.empty()) return {};
  return executable.parent_path();
}

}  // namespace paths
