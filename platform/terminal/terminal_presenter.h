#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/presenter.h"
#include "platform/terminal/input_parser.h"
#include "platform/terminal/overlay.h"
#include "platform/terminal/picture_painter.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_traits.h"

namespace terminal {

// Takes over the user's terminal (it must be one, in a UTF-8 locale) and returns the presenter
// that shows the console there; null with a message in `error` when it cannot.
std::unique_ptr<console::Presenter> CreateTerminalPresenter(std::string* error);

// The console in an xterm-compatible terminal: cells as UTF-8 text in the console's colours,
// pictures through kitty graphics, sixel or block symbols, mouse reports and raw keys turned
// into input records.
class TerminalPresenter : public console::Presenter {
 public:
  TerminalPresenter(const TerminalTraits& traits, InputParser parser, std::vector<console::InputRecord> typed);

  void Present(console::ConsoleHost& host) override;
  void WaitForInput(console::ConsoleHost& host) override;
  void Pause(console::ConsoleHost& host, int ms) override;
  std::tm LocalTime() override;
  void MessageBox(console::ConsoleHost& host, const std::string& caption, const std::string& text) override;
  void Shutdown(int code) override;

 private:
  // Waits up to `timeout` for the terminal and returns what it sent. A resize
  // or a return from a stop is handled on the way (everything drawn anew); a terminal that has
  // gone ends the program.
  std::vector<TerminalEvent> ReadEvents(console::ConsoleHost& host, std::chrono::microseconds timeout);
  std::vector<TerminalEvent> ReadEvents(console::ConsoleHost& host);  // until something comes
  void DeliverTyped(console::ConsoleHost& host);
  // Passes records on to the host; Ctrl+C ends the program as the terminal's interrupt would.
  void Deliver(console::ConsoleHost& host, std::vector<TerminalEvent> events);
  void Redraw(console::ConsoleHost& host);
  void TakeSize();
  bool Fits(const console::ConsoleHost& host) const;
  void ShowSizeNotice(console::ConsoleHost& host);
  [[noreturn]] void Interrupted(console::ConsoleHost& host);

  TerminalTraits traits_;
  ScreenWriter writer_;
  InputParser parser_;
  std::unique_ptr<PicturePainter> painter_;
  std::vector<console::InputRecord> typed_;  // arrived while we probed the terminal
  TerminalSession::Size size_;
  bool clearFirst_ = true;       // the next frame starts from a cleared screen
  bool redrawAll_ = false;       // the next frame checks every cell
  bool noticeShown_ = false;
  bool noticeWayBack_ = false;   // the notice shown says that Escape or a click goes back
  int askedColumns_ = 0, askedRows_ = 0;
  bool titleShown_ = false;
  const MessageBoxView* box_ = nullptr;  // while a message box is open
  std::chrono::steady_clock::time_point pauseEnd_{};
  std::chrono::steady_clock::time_point lastInput_ = std::chrono::steady_clock::now();  // bytes last read
};

}  // namespace terminal
