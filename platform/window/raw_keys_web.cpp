/*
 * Reports no raw key presses: enabling does nothing, every message yields none.
 */
#include "platform/window/raw_keys.h"

namespace window {

void EnableRawKeyPresses() {}

std::optional<RawKeyPress> RawKeyPressOf(const SDL_SysWMmsg*) { return std::nullopt; }

}  // namespace window
