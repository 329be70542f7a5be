#include "platform/paths/executable_folder.h"

namespace paths {

// The page's program is no file of its own: its data package lays out what it takes as an
// install under "/" would (the message catalog in /share/locale), with the program in /bin.
std::filesystem::path ExecutableFolder() { return "/bin"; }

}  // namespace paths
