#include "platform/process/process.h"

namespace process {

// The user's mask (umask) is theirs.
void UseUsualFileMask() {}

}  // namespace process
