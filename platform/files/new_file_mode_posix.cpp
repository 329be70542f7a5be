#include <sys/stat.h>

#include "platform/files/file_support_posix.h"

namespace files::posix {

// As any program's new files: readable and writable as far as the user's umask allows.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace files::posix
