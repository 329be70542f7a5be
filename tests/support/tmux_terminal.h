#pragma once
// A real terminal emulator for end-to-end tests of the terminal presenter: a tmux server of our
// own (its own socket, no configuration), one window of a fixed size running one command.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class TmuxTerminal {
 public:
  TmuxTerminal(int columns, int rows);
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  static bool Available();

  // Starts `command` under /bin/sh in the window, in a UTF-8 locale.
  void Run(const std::string& command);
  // What the window shows: one string per column, the character that starts there ("" inside a
  // wide character), as tmux lays the row out.
  std::vector<std::vector<std::string>> Screen() const;
  std::vector<std::string> Rows() const;
  // The rows with the SGR sequences of their colours, as tmux keeps them.
  std::vector<std::string> RowsWithColours() const;
  // A tmux format of the pane, e.g. "#{alternate_on}".
  std::string Format(const std::string& format) const;
  // Bytes as the terminal would send them to the program (escape sequences included).
  void SendBytes(const std::string& bytes) const;
  void Resize(int columns, int rows);
  // One named key (Enter, C-c) or literal text.
  void SendKey(const std::string& key) const;
  void SendText(const std::string& text) const;

  // The server's socket name (for `tmux -L`), and any other tmux command run on it.
  const std::string& Socket() const { return socket_; }
  std::string Command(const std::string& arguments) const { return Tmux(arguments); }

  // Checks `condition` until it holds or `limit` passes; whether it held.
  static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

 private:
  std::string Tmux(const std::string& arguments) const;
  std::string socket_;
  int columns_;
  int rows_;
};

// The SGR mouse report of a terminal for cell (x, y): `code` 0 left press, 35 a move.
std::string SgrMouse(int code, int x, int y, bool press = true);

}  // namespace testing_support
