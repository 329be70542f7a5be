#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The help texts of the main menu's nine buttons, read from menuinfo.dat on every entry of the
// menu so that an edited file shows on the next visit. The file holds one pair of lines per
// button, in button order: the first line of a pair is dropped, the second is the help text.

constexpr int kHelpTextCount = 9;
// One read takes at most this many bytes; a longer line comes in pieces, each counting as a line.
constexpr size_t kHelpLinePiece = 1023;
// Bytes printed on one row of the description box.
constexpr size_t kHelpRowBytes = 42;

// One slot per button: the help line as read, line break included; empty when the file has none.
using HelpTextSlots = std::array<std::string, kHelpTextCount>;
extern HelpTextSlots helpTextSlots;

// Empties the slots and reads menuinfo.dat (the working folder's, else the installed one) whole.
// A missing file leaves nine empty texts; so does one that is not a regular file or is past its
// size limit, which is said on standard error.
void LoadHelpTexts();
void LoadHelpTexts(const std::filesystem::path& file);
// Puts the print position at rest: the next text starts on row 9.
void ResetHelpText();
// Prints the slot's text into the description box, 42 bytes or fewer to a row on every second
// row from row 9 to row 27 at most, in the current attribute. Called with the print position at
// rest.
void ShowHelpText(int slot);
// The menu's end of its help texts. The file is read whole on entry and not kept open, so there
// is nothing left to close.
void CloseHelpTexts();

// Where the output row that starts at `from` ends: after 42 bytes, or before a two-byte character
// that would straddle the cut, or at the end of the text.
size_t HelpRowEnd(std::string_view text, size_t from);
