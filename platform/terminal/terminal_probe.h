#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/console/input_record.h"
#include "platform/terminal/input_parser.h"
#include "platform/terminal/terminal_traits.h"

// What the terminal can do, asked once at start: picture modes, ambiguous width, cell size.
namespace terminal {

// The environment variable that chooses how pictures are shown, whatever the terminal answers:
// kitty, sixel, blocks or none.
inline constexpr const char* kGraphicsVariable = "TARVELIN_GRAPHICS";
std::optional<PictureMode> ForcedPictureMode(const char* value);

// Asks the terminal (already ours, in raw mode) what it can do, in a round trip that ends with
// the primary device attributes, which every terminal answers last:
//   - where the cursor lands after one box-drawing character: ambiguous width;
//   - the kitty graphics query, which only kitty answers (before the attributes);
//   - sixel: the attributes list 4;
//   - the cell size in pixels (CSI 16 t, else the text area CSI 14 t, else the window's pixels).
// A terminal that will show sixel is then asked, in a second round trip, for its number of colour
// registers and the largest sixel image it shows (XTSMGRAPHICS; 1000 x 1000, xterm's default,
// when it does not say); no other is.
// Keys and mouse records that arrive meanwhile are kept in `typed`.
TerminalTraits ProbeTerminal(InputParser& parser, std::vector<console::InputRecord>& typed);

// Keys and mouse records typed while the terminal is asked are kept for the program, up to
// this many (a few lines typed ahead); anything after them, such as junk sent in place of an
// answer, is dropped so that memory stays bounded whatever the terminal sends.
inline constexpr size_t kMaxTypedWhileProbing = 512;
// Adds `records` to `typed`, keeping at most kMaxTypedWhileProbing in all.
void KeepTyped(std::vector<console::InputRecord>& typed,
               const std::vector<console::InputRecord>& records);

// The decision from the answers, apart from the reading: testable on its own.
struct ProbeAnswers {
  int cursorColumnAfterProbe = 0;  // 1-based column after writing the character at column 1
  bool kittyAnswered = false;
  bool deviceAttributes = false;
  int deviceAttributeRounds = 0;  // how many times they were answered
  bool sixel = false;
  int colourRegisters = 0;
  int sixelWidth = 0, sixelHeight = 0;  // the sixel limit in pixels
  int cellWidth = 0, cellHeight = 0;
  int areaWidth = 0, areaHeight = 0;
  int columns = 0, rows = 0;
  int windowPixelWidth = 0, windowPixelHeight = 0;
};
TerminalTraits DecideTraits(const ProbeAnswers& answers, std::optional<PictureMode> forced,
                            bool trueColour);

}  // namespace terminal
