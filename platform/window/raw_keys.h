#pragma once
#include <SDL.h>

#include <optional>
#include <string>

// Key presses as the display server reports them, before SDL hands them to an input method:
// the only sign of a key that the input method took and SDL then lost (forwarded_keys.h).
// Implemented for X11 (raw_keys_posix.cpp); Windows and the web page have none.
namespace window {

struct RawKeyPress {
  SDL_Keycode sym = SDLK_UNKNOWN;  // SDLK_RETURN, SDLK_BACKSPACE, ..., or the ASCII character typed
  std::string text;                // what the key types (printable ASCII), empty for others
  bool switchKey = false;  // held with Ctrl, Alt or Super, or Shift+Space: an input method's switch
};

// Asks SDL for the display server's own messages (SDL_SYSWMEVENT) where raw key presses exist.
void EnableRawKeyPresses();
// The key press an SDL_SYSWMEVENT carries; none for any other message.
std::optional<RawKeyPress> RawKeyPressOf(const SDL_SysWMmsg* message);

}  // namespace window
