#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How one console character is sent to the terminal so that it takes the columns it takes in
// the console.
namespace terminal {

// How a terminal draws characters of East Asian "ambiguous" width (box drawing, "■", "·", "★",
// Greek...): one column in most terminals, two where the user chose wide. Measured at start.
enum class AmbiguousWidth : uint8_t { Narrow, Wide };

// Whether every terminal draws `c` two columns wide (Hangul, CJK, full-width forms).
bool IsWide(char32_t c);

// What to send to the terminal for one console character so that it takes exactly the columns
// it takes in the console: `columns` (1 or 2) and its UTF-8 text, never a control character.
struct Glyph {
  std::string utf8;
  int columns = 1;
};

// A one-byte console character. Anything but printable ASCII shows as '?'.
Glyph SingleGlyph(uint8_t byte);

// A two-byte code page 949 character, which takes two console columns. Where the terminal draws
// it one column wide, the second column is filled so that lines still join: "━" as "━━",
// "┏" as "┏━", "┃" as "┃ ".
Glyph DoubleGlyph(uint8_t lead, uint8_t trail, AmbiguousWidth ambiguous);

// The character that continues `c` to its right when it is drawn narrow: the horizontal line of
// the weight of its right arm for box drawing, a blank for anything else.
char32_t RightContinuation(char32_t c);

// Columns a terminal gives one character of free text (titles, boxes): 2 for wide characters,
// the measured width for other non-ASCII ones, 1 for ASCII.
int ColumnsOf(char32_t c, AmbiguousWidth ambiguous);

// Text from anywhere (a title, a box's words) made safe to write: valid UTF-8 with every control
// character of either set removed (line breaks too, unless `keepLineBreaks`).
std::u32string SafeText(std::string_view utf8, bool keepLineBreaks = false);
std::string ToUtf8(std::u32string_view text);

// `text` cut into lines of at most `columns` columns, at blanks where it can, at line breaks
// always.
std::vector<std::u32string> WrapText(const std::u32string& text, int columns,
                                     AmbiguousWidth ambiguous);
int Columns(std::u32string_view text, AmbiguousWidth ambiguous);

}  // namespace terminal
