/*
 * Refuses a terminal presenter on Windows: the result is null, and a caller that passes `error`
 * learns the alternatives.
 */
#include "platform/terminal/terminal_presenter.h"

namespace terminal {

std::unique_ptr<console::Presenter> CreateTerminalPresenter(std::string* error) {
  if (error)
    *error =
        "the terminal presenter is not available on Windows yet (use the window, or --headless)";
  return nullptr;
}

}  // namespace terminal
