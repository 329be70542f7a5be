#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// The user's terminal taken over for the program's run and always put back, however the run ends.
namespace terminal {

// The user's terminal while the program runs: raw input, the alternate screen, mouse reports.
// Whatever way the process ends (a normal exit, Ctrl+C, SIGTERM, SIGHUP, SIGINT, a crash), the
// terminal is put back as it was: main screen, cursor shown, mouse off, line discipline restored
// (on signals and crashes as a farewell of signals::EndOnSignals, which main puts in force):
// reports off, what the terminal sent meanwhile drained, the alternate screen erased and left,
// all within a bounded time, so a terminal that stops reading never keeps the program alive.
// Lines written meanwhile to standard error, when that is the same terminal, are held and
// written out once the terminal is put back, so they never stand on the program's screen.
// There is one terminal per process, so the state is process-wide.
class TerminalSession {
 public:
  // Takes over standard input and output. False, with a message, when they are not a terminal.
  static bool Start(std::string* error);
  // Puts the terminal back. Safe to call more than once and from a signal handler.
  static void Restore();

  // Ctrl+Z: the terminal put back and the program stopped, as the suspend key would; when the
  // shell continues it, the terminal is taken again and the wake pipe asks for a full redraw.
  static void Suspend();

  // Extra bytes that undo what we did beyond the basics (kitty pictures); taken into the
  // restore sequence. Must be called before anything else is written by other threads (there
  // are none) and is copied into a fixed buffer, so it is safe for the signal handlers.
  static void AddRestoreBytes(std::string_view bytes);

  // What the start-up queries showed of the terminal: whether it answers the device attributes
  // and how long it took. Leaving waits for that answer to know that nothing else is on the way.
  static void SetAnswerTime(bool answersAttributes, std::chrono::milliseconds roundTrip);

  // The program asked the device attributes itself, or took the answer: leaving waits for the
  // answers still to come before its own.
  static void AttributesAsked();
  static void AttributesAnswered();

  // Writes all of `bytes` to the terminal (nothing while the program is stopped or in the
  // background). A terminal that has gone away is not an error here:
  // the next read finds out.
  static void Write(std::string_view bytes);

  // Waits up to `timeout` (negative: without end) for what the terminal sends, or for a wake: the
  // window resized, or the program continued after a stop. Neither set: the time passed, or the
  // wait was cut short (a signal), and the caller looks again.
  struct Ready {
    bool input = false;
    bool wake = false;
  };
  static Ready WaitForInput(std::chrono::microseconds timeout);
  // Reads what the terminal sent into `buffer`: the number of bytes; 0 when the terminal has gone
  // away; -1 when nothing was there after all.
  static long ReadInput(char* buffer, size_t size);
  // Takes the wake; true if the terminal may have changed size or needs a full redraw.
  static bool TakeWake();

  struct Size {
    int columns = 0;
    int rows = 0;
    int pixelWidth = 0;  // 0 when the terminal does not say
    int pixelHeight = 0;
  };
  static Size QuerySize();
};

}  // namespace terminal
