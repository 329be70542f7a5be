#pragma once
#include <SDL.h>

#include <functional>
#include <string>

// A message box as a desktop program shows one: a modal dialog owned by the program's window and
// centred on it, the caption as its title, the text, and one button. The platform's own where it
// can place one so (message_dialog_win32.cpp); a dialog window drawn in the console's font where
// SDL's would stand away from the window (message_dialog_posix.cpp).
namespace window {

// The window a dialog belongs to, and what the dialog asks of it while it is up.
struct DialogOwner {
  SDL_Window* window = nullptr;
  int scale = 1;                 // window pixels per console pixel, for a dialog drawn in its font
  std::function<void()> redraw;  // its window must be shown again
  std::function<void()> closed;  // its window was closed: the program ends (never returns)
};

// Shows the dialog and returns once the user closes it: its button, Enter, Space, Escape, or the
// window manager's close. Input meant for the owner meanwhile is dropped, as a modal box makes
// it. False when no dialog could be shown.
bool ShowMessageDialog(const DialogOwner& owner, const std::string& caption,
                       const std::string& text);

}  // namespace window
