#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/input_record.h"

// The bytes the terminal sends turned into console input records and answers to our queries.
namespace terminal {

// One thing the terminal sent: a user's action as console input records, or an answer to one of
// our queries.
struct TerminalEvent {
  enum class Kind {
    Records,             // `records`: a key (down and up), a mouse report, a focus change
    Interrupt,           // Ctrl+C: the terminal's interrupt key, read raw
    Suspend,             // Ctrl+Z: the terminal's suspend key, read raw
    CursorPosition,      // CSI row ; col R            params = {row, col} (1-based)
    DeviceAttributes,    // CSI ? a ; b ; ... c        params = the attributes
    CellPixels,          // CSI 6 ; height ; width t   params = {height, width}
    AreaPixels,          // CSI 4 ; height ; width t   params = {height, width}
    GraphicsAttributes,  // CSI ? item ; status ; value... S   params = all of them
    KittyGraphics,  // ESC _ G ... ESC \          text = what lies between "G" and the terminator
  };
  Kind kind = Kind::Records;
  std::vector<console::InputRecord> records;
  std::vector<int> params;
  std::string text;
};

// How long the terminal may stay quiet before what it began is taken as it stands: a lone ESC
// becomes the Escape key, an open paste ends. A terminal sends either in one burst.
inline constexpr std::chrono::milliseconds kLoneEscapeWait{30};
// How long a sequence once begun (ESC [, a mouse report, an answer) or a character of several
// bytes waits for the rest: over a slow link (SSH) its pieces may come a second apart or more.
inline constexpr std::chrono::milliseconds kSequenceWait{5000};

// Turns the bytes of a terminal in raw mode (UTF-8, SGR mouse reports, xterm key sequences and the
// answers to our queries) into events. Bytes may arrive split anywhere; an incomplete sequence
// waits for the next Feed. A lone ESC is the Escape key only once the terminal has sent nothing
// more for a moment: the caller calls Expire when the terminal has been quiet for Patience().
class InputParser {
 public:
  std::vector<TerminalEvent> Feed(std::string_view bytes);
  // The terminal has been quiet for Patience(): a lone ESC is the Escape key, a sequence or
  // character still unfinished is dropped (never typed), and a paste still open is over.
  std::vector<TerminalEvent> Expire();
  // Something is held back, or a paste is open, until more bytes arrive or Expire is called.
  bool Pending() const { return !pending_.empty() || pasting_; }
  // How long to wait for more bytes before Expire; zero when nothing is pending.
  std::chrono::milliseconds Patience() const;

 private:
  enum class Step { Done, NeedMore };
  Step ParseOne(std::string_view in, size_t& pos, std::vector<TerminalEvent>& out);
  // Inside a paste: its end, a key that ends it, or one pasted character.
  Step ParsePasted(std::string_view in, size_t& pos, std::vector<TerminalEvent>& out);
  // A byte below 0x80 that begins no sequence: Enter, Backspace, Tab, Ctrl+C, Ctrl+Z or a typed
  // key.
  static void AsciiKey(uint8_t b, std::vector<TerminalEvent>& out);
  // A UTF-8 character typed, once all of it has come.
  static Step ParseCharacter(std::string_view in, size_t& pos, std::vector<TerminalEvent>& out);
  Step ParseEscape(std::string_view in, size_t& pos, std::vector<TerminalEvent>& out);
  Step ParseCsi(std::string_view in, size_t& pos, std::vector<TerminalEvent>& out);
  Step ParseString(std::string_view in, size_t& pos, std::vector<TerminalEvent>& out,
                   char introducer);
  void Csi(char prefix, const std::vector<int>& params, char final,
           std::vector<TerminalEvent>& out);
  void Mouse(const std::vector<int>& params, bool press, std::vector<TerminalEvent>& out);
  // A key sent as its code point and modifiers (1 + bits: 1 Shift, 2 Alt, 4 Ctrl), as terminals
  // do when a program before us left the kitty keyboard protocol or xterm's modifyOtherKeys on:
  // Enter, Escape, Ctrl+C and the rest act as they do otherwise.
  void CodePointKey(int code, int modifiers, std::vector<TerminalEvent>& out);
  void PastedByte(std::string_view in, size_t& pos, std::vector<TerminalEvent>& out);

  std::string pending_;
  uint32_t buttonsDown_ = 0;
  bool pasting_ = false;
  bool pastedCr_ = false;  // a pasted CR LF is one Enter
};

// A key press as the console delivers it: a key-down and a key-up record.
void AppendKeyPress(std::vector<console::InputRecord>& records, char32_t character,
                    uint16_t keyCode);

}  // namespace terminal
