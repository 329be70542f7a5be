/*
 * Refuses a terminal presenter on the web page: the result is null, with the reason in `error`
 * when given.
 */
#include "platform/terminal/terminal_presenter.h"

namespace terminal {

std::unique_ptr<console::Presenter> CreateTerminalPresenter(std::string* error) {
  if (error) *error = "a web page has no terminal (it shows the program on its canvas)";
  return nullptr;
}

}  // namespace terminal
