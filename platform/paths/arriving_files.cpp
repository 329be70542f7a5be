#include "platform/paths/arriving_files.h"

namespace paths {

// The desktops install every file with the program.
void WaitUntilArrived(const std::string& /*path*/) {}

}  // namespace paths
