#include <windows.h>

#include "platform/signals/signals.h"

namespace signals {

namespace {

// Runs on a thread that the system starts for the event (Ctrl+C, Ctrl+Break, the console closed,
// log-off, shut-down); returning FALSE passes the event on to the system's handler, which ends
// the process.
BOOL WINAPI OnConsoleEvent(DWORD) {
  RunFarewells();
  return FALSE;
}

}  // namespace

void EndOnSignals() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

}  // namespace signals
