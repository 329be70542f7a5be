#pragma once
// The real program on a pseudo-terminal that this harness plays: a TerminalModel shows what the
// program wrote, and the harness answers the program's queries as the terminal of a profile would
// (xterm with sixel, kitty, a terminal without graphics). For what tmux cannot show: sixel and
// kitty pictures, the queries asked, input bytes timed exactly.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/terminal_model.h"

namespace testing_support {

// How the played terminal answers.
struct TerminalProfile {
  std::string name;
  std::string deviceAttributes;  // the reply to CSI c, e.g. "\x1B[?62;4;22c"
  bool kittyGraphics = false;    // answers the kitty graphics query
  int cellWidth = 8, cellHeight = 16;
  bool reportsCellSize = true;  // answers CSI 16 t
  // XTSMGRAPHICS: whether it answers at all, its colour registers and its sixel limit (a larger
  // image is not shown, answered or not).
  bool graphicsAttributes = false;
  int colourRegisters = 256;
  int sixelMaxWidth = 1000, sixelMaxHeight = 1000;

  static TerminalProfile XtermSixel();  // xterm -ti vt340: sixel, XTSMGRAPHICS, 1000 x 1000
  static TerminalProfile Kitty();       // kitty graphics; knows no XTSMGRAPHICS
  static TerminalProfile Plain();       // neither: block symbols
};
// For test names and messages.
inline void PrintTo(const TerminalProfile& profile, std::ostream* out) { *out << profile.name; }

class PtyTerminal {
 public:
  PtyTerminal(int columns, int rows, TerminalProfile profile);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Starts the program with --terminal in `folder`, with the extra environment "NAME=value".
  void Start(const std::filesystem::path& folder, const std::vector<std::string>& environment = {});

  // Reads what the program writes, answering queries, until `condition` holds or `limit` passes;
  // whether it held.
  bool WaitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Whether `text` shows from cell (x, y) on.
  bool ShowsAt(int x, int y, const std::string& text) const;
  bool WaitUntilShown(int x, int y, const std::string& text) {
    return WaitFor([&] { return ShowsAt(x, y, text); });
  }
  bool ShowsAnywhere(const std::string& text) const;

  // Bytes as the terminal sends them to the program.
  void Send(const std::string& bytes) const;

  // The window takes a new size, and its cells perhaps a new size in pixels (a font changed with
  // Ctrl+-): the program is told as a terminal tells it (SIGWINCH), and later answers say so.
  void Resize(int columns, int rows, int cellWidth, int cellHeight);

  // Sent at the moment the program turns the mouse reports off, before anything it asks
  // afterwards is answered: a report the terminal had sent just before (the button-up of a quick
  // click that ends the program).
  void SendWhenReportsGoOff(std::string bytes) { lateReport_ = std::move(bytes); }
  // The terminal takes the program's output at this pace from now on (a slow link), in bytes a
  // second, never more than a tenth of a second's worth at once; 0: as fast as it comes.
  void SetPace(int bytesPerSecond);
  // The terminal takes no more output (a frozen link): every write of the program waits.
  void StopTakingOutput() const;
  // What the program left unread on the terminal's input once it ended: what the shell after it
  // would read as typed.
  std::string LeftUnread();

  // Waits for the program to end; its exit status, or -1 when it did not end within `limit`.
  int WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));

  const TerminalModel& Model() const { return model_; }
  pid_t Pid() const { return pid_; }
  // The queries that the played terminal did not know (kitty logs each as a parse error).
  const std::vector<std::string>& UnknownQueries() const { return unknownQueries_; }
  // Every byte the program wrote.
  const std::string& Written() const { return written_; }

 private:
  void Pump(int waitMs);
  void Answer();

  TerminalProfile profile_;
  int columns_, rows_;
  TerminalModel model_;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  size_t answered_ = 0;  // queries answered so far
  std::vector<std::string> unknownQueries_;
  std::string written_;
  std::string lateReport_;
  int pace_ = 0;
  std::chrono::steady_clock::time_point paceStart_{};
  long long pacedBytes_ = 0;
  bool reportsWereOn_ = false;
  int slave_ = -1;  // our own hold on the terminal's program side, to look at what is left
};

}  // namespace testing_support
