#pragma once

// Errors the display server reports about requests that may meet a window already gone.
// SDL wakes a waiting event loop by sending an event to the window it waits on, from whatever
// thread queued an event; when that window is a dialog being closed at that moment, the send
// fails with BadWindow, and Xlib's default answer to any error ends the program. Those failed
// sends are ignored; every other error is answered as before. Implemented for X11
// (display_errors_posix.cpp); Windows and the web page have nothing to do.
namespace window {

// Call once SDL's video has started (it installs its own handler, which stays in charge of
// every other error).
void IgnoreSendsToGoneWindows();

}  // namespace window
