#include <emscripten.h>

#include "platform/window/message_dialog.h"

// The browser's own modal box (window.alert) over the page: it holds the page until the user
// closes it, so no input meant for the canvas is taken meanwhile.
namespace window {

bool ShowMessageDialog(const DialogOwner& owner, const std::string& caption,
                       const std::string& text) {
  EM_ASM({ alert(UTF8ToString($0) + "\n\n" + UTF8ToString($1)); }, caption.c_str(), text.c_str());
  owner.redraw();
  return true;
}

}  // namespace window
