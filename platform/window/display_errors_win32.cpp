/*
 * Nothing to ignore here: the failed sends are X11 errors.
 */
#include "platform/window/display_errors.h"

namespace window {

void IgnoreSendsToGoneWindows() {}

}  // namespace window
