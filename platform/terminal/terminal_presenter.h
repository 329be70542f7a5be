#pragma once
#include <memory>
#include <string>

#include "platform/console/presenter.h"

// The console in an xterm-compatible terminal: cells as UTF-8 text in the console's colours,
// pictures through kitty graphics, sixel or block symbols, mouse reports and raw keys turned
// into input records.
namespace terminal {

// Takes over the user's terminal (it must be one, in a UTF-8 locale) and returns the presenter
// that shows the console there; null with a message in `error` when it cannot.
std::unique_ptr<console::Presenter> CreateTerminalPresenter(std::string* error);

}  // namespace terminal
