#pragma once
// How the program ends when the system asks it to (SIGTERM, SIGINT, SIGHUP, SIGQUIT; on Windows a
// console's close and Ctrl+C events) or when it crashes: promptly, in every state, with whatever it
// changed outside itself put back.

namespace signals {

// Puts back something the program changed outside itself (a terminal's modes). Runs inside a
// signal handler, on any thread: only async-signal-safe calls. It may run after the normal way
// of putting it back already did, and then must do nothing.
using Farewell = void (*)();

// From now on a request to end ends the program at once, whatever it is doing: waiting for input,
// pausing, showing a message box, or inside a library's own event loop. The farewells run, last
// added first, then the program ends as that signal ends any program (its default action, raised
// again): the parent sees it killed by the signal, and a shell reports 128 + its number (143 for
// SIGTERM, 130 for SIGINT, 129 for SIGHUP). A crash runs the farewells before the system's own
// action too. Processes it forks end with it, however it ends (SDL shows its X11 message box from
// a forked child, which would otherwise stay on the screen).
//
// Call it first in main. SDL's own handlers for SIGINT and SIGTERM only queue a quit event, which
// a program busy elsewhere (a headless run, a message box) does not read for minutes or ever;
// SDL leaves a handler that is already installed alone.
void EndOnSignals();

// Adds a farewell (once, however often it is added); at most eight are kept.
void AddFarewell(Farewell farewell);

// Runs the farewells, last added first: what the platform's handler does before the program ends.
void RunFarewells();

}  // namespace signals
