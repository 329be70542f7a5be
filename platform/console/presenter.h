#pragma once
#include <ctime>
#include <string>

// The presenter contract: all a presenter (window, terminal, headless) does for the console host;
// and the system's local time, which the window and the terminal give the program as theirs.
namespace console {

class ConsoleHost;

// The local time by the system's clock.
std::tm SystemLocalTime();

// What a presenter does for the console host. A presenter shows the host's state and turns the
// user's actions into input records; it never changes the screen buffer itself.
//
// All calls come from the program's one thread.
class Presenter {
 public:
  virtual ~Presenter() = default;

  // Show the host's current state. Called whenever the program is about to wait (before a
  // blocking read, at every pause), so it must be cheap when nothing changed: take the host's
  // damage (ConsoleHost::TakeDamage) and draw only that.
  virtual void Present(ConsoleHost& host) = 0;

  // The program waits for input and the host has none queued. Block until at least one record
  // has been pushed with ConsoleHost::PushInput. May end the program (through ConsoleHost::Exit)
  // when no input can ever come.
  virtual void WaitForInput(ConsoleHost& host) = 0;

  // Show the host's current state (as Present does) and let `ms` milliseconds pass, counted from
  // the call, so that the drawing is part of the pause and does not lengthen it. Window and
  // terminal keep drawing and answering events meanwhile; records that arrive are queued.
  // Headless advances its virtual clock instead.
  virtual void Pause(ConsoleHost& host, int ms) = 0;

  // The local time as the program sees it: the system's clock, unless the presenter keeps a clock
  // of its own (headless).
  virtual std::tm LocalTime() { return SystemLocalTime(); }

  // A modal box with a caption, a text (both UTF-8) and one OK button; returns once it is closed.
  virtual void MessageBox(ConsoleHost& host, const std::string& caption,
                          const std::string& text) = 0;

  // A sound has started playing (its file name). Only the headless transcript records it.
  virtual void SoundStarted(const std::string& /*file*/) {}

  // The program is ending with `code`: restore whatever the presenter changed (terminal modes,
  // windows). Called once, right before the process exits.
  virtual void Shutdown(int code) = 0;
};

}  // namespace console
