#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/window/display_errors.h"

namespace window {
namespace {

XErrorHandler previousHandler = nullptr;

int OnDisplayError(Display* display, XErrorEvent* error) {
  // An event for a window destroyed meanwhile has no one left to read it.
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreSendsToGoneWindows() {
  const XErrorHandler previous = XSetErrorHandler(OnDisplayError);
  if (previous != OnDisplayError) previousHandler = previous;
}

}  // namespace window
