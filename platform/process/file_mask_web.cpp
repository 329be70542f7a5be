#include <sys/stat.h>

#include "platform/process/process.h"

namespace process {

// emscripten's C library starts with a mask of 0777: UserInfo.dat, once made, would be refused
// to every later read and save.
void UseUsualFileMask() { umask(022); }

}  // namespace process
