// The display server's errors about events sent to windows already gone: ignored, where Xlib's
// default would end the program; every other error still reaches the handler before ours.
// (gtest before Xlib, whose macros such as None would break gtest's names.)
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "platform/window/display_errors.h"
#include "tests/platform/window/desktop_session.h"

namespace testing_support {
namespace {

int errorsSeen = 0;
int lastRequest = 0;

int CountError(Display*, XErrorEvent* error) {
  ++errorsSeen;
  lastRequest = error->request_code;
  return 0;
}

TEST(DisplayErrors, ASendToAWindowAlreadyGoneIsIgnoredAndOtherErrorsGoOnToTheHandlerBefore) {
  if (!ProgramInstalled("Xvfb")) GTEST_SKIP() << "needs Xvfb";
  XServer server;
  ASSERT_TRUE(server.Running());
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  const XErrorHandler before = XSetErrorHandler(CountError);
  window::IgnoreSendsToGoneWindows();
  errorsSeen = 0;

  const Window gone =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gone;
  event.xclient.format = 32;
  XSendEvent(display, gone, False, NoEventMask, &event);
  XSync(display, False);
  EXPECT_EQ(errorsSeen, 0);

  XMapWindow(display, gone);
  XSync(display, False);
  EXPECT_EQ(errorsSeen, 1);
  EXPECT_EQ(lastRequest, 8);  // X_MapWindow

  XSetErrorHandler(before);
  XCloseDisplay(display);
}

}  // namespace
}  // namespace testing_support
