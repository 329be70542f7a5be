#include "platform/process/process.h"

namespace process {

// Windows gives a new file the permissions of its folder.
void UseUsualFileMask() {}

}  // namespace process
