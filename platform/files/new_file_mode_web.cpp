#include "platform/files/file_support_posix.h"

namespace files::posix {

// The page's file system starts with every permission masked (a umask of 0777): a new
// UserInfo.dat would have no permissions at all, and the page could not read back what it saved.
// Its files get what a usual umask (022) leaves.
mode_t NewFileMode() { return 0644; }

}  // namespace files::posix
