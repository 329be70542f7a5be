#include <windows.h>

#include <SDL.h>

#include "platform/window/desktop.h"

namespace window {

// Windows always has its desktop, and SDL has one driver for it.
bool ChooseVideoDriver(std::string*) { return true; }

std::string DesktopName() { return "the Windows desktop"; }

namespace {

// Runs on a thread of its own that the system starts for each console event.
BOOL WINAPI ConsoleEvent(DWORD event) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The system ends the process once this returns from a close, logoff or shutdown event: the
  // program's own ending, which the quit event starts, gets the time it needs first.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

// SDL leaves console events alone: by default Ctrl+C ends the process on the spot.
void EndOnConsoleEvents() { SetConsoleCtrlHandler(ConsoleEvent, TRUE); }

}  // namespace window
