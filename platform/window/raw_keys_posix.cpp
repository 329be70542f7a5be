/*
 * Turns an X11 KeyPress carried by an SDL system message into a key code, the printable character
 * it types and a flag for held modifiers. EnableRawKeyPresses must run first, as SDL leaves that
 * event type off by default. RawKeyPressOf then judges each message alone and keeps no state.
 */
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/window/raw_keys.h"

namespace window {
namespace {

struct NamedKey {
  KeySym keysym;
  SDL_Keycode sym;
};
constexpr NamedKey kEditingKeys[] = {
    {XK_Return, SDLK_RETURN}, {XK_KP_Enter, SDLK_KP_ENTER}, {XK_BackSpace, SDLK_BACKSPACE},
    {XK_Tab, SDLK_TAB},       {XK_Escape, SDLK_ESCAPE},
};

}  // namespace

void EnableRawKeyPresses() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

std::optional<RawKeyPress> RawKeyPressOf(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
  XEvent event = message->msg.x11.event;
  if (event.type != KeyPress) return std::nullopt;
  char typed[8] = {};
  KeySym keysym = NoSymbol;
  const int length = XLookupString(&event.xkey, typed, sizeof typed - 1, &keysym, nullptr);
  RawKeyPress press;
  const unsigned state = event.xkey.state;
  press.switchKey = (state & (ControlMask | Mod1Mask | Mod4Mask)) != 0 ||
                    (keysym == XK_space && (state & ShiftMask));
  for (const NamedKey& key : kEditingKeys) {
    if (key.keysym == keysym) press.sym = key.sym;
  }
  // Reached without a table match only, so Enter keeps its name and has no text. Ctrl+C types
  // 0x03, outside the range, and leaves sym and text unset.
  if (press.sym == SDLK_UNKNOWN && length == 1 && typed[0] >= 0x20 && typed[0] < 0x7F) {
    press.sym = static_cast<SDL_Keycode>(typed[0]);
    press.text = std::string(1, typed[0]);
  }
  return press;
}

}  // namespace window
