#include "platform/window/text_mirror.h"

namespace window {

void MirrorConsoleText(const console::ConsoleHost&) {}

}  // namespace window
