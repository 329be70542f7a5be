/*
 * Takes the console's text updates and does nothing with them.
 */
#include "platform/window/text_mirror.h"

namespace window {

void MirrorText(const console::ConsoleHost&, const console::Damage&, bool) {}

}  // namespace window
