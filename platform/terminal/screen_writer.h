#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/terminal/cell_glyph.h"

// The console's cells as the bytes a terminal needs to show them, sending only what changed.
namespace terminal {

// How the terminal shows the console's pictures.
enum class PictureMode : uint8_t {
  None,    // not at all: the text under them shows
  Kitty,   // kitty graphics protocol: placements over the cells, which are left blank
  Sixel,   // sixel images painted into the cells
  Blocks,  // coloured block symbols in the cells
};

struct GridPos {
  int x;
  int y;
  bool operator==(const GridPos&) const = default;
};

// Turns the console host's cells into the bytes that make the terminal show them, writing only
// what differs from what the terminal shows already (its own copy of the last frame). Every
// console cell keeps its column: characters the terminal draws narrower than the console are
// filled out (see DoubleGlyph), and the cursor is placed explicitly before every run.
//
// Text is always written on an explicit black background, true black (24-bit where the terminal
// takes it, else the 256-colour palette's 16), never the palette's colour 0: many themes make that
// a dark grey or blue, which would frame every picture in a box. In kitty mode a cell under a
// picture is a blank on the terminal's default background instead, under the placement; in sixel
// and block mode such cells are left to the picture painter.
class ScreenWriter {
 public:
  ScreenWriter(AmbiguousWidth ambiguous, PictureMode pictures);

  // Whether the terminal takes 24-bit colours (for its black).
  void SetTrueColour(bool trueColour) { trueColour_ = trueColour; }

  // The terminal's size in cells; the console is drawn at its top-left corner (up to 512 x 512).
  void SetTerminalSize(int columns, int rows);
  int TerminalRows() const { return termRows_; }

  // Blanks the whole terminal (black) and forgets the last frame: the next Draw writes all.
  void ClearScreen(std::string& out);

  // Writes every damaged cell that differs from what the terminal shows. Returns the cells under
  // pictures that the picture painter must paint (sixel and block mode), taken as painted. When
  // the console has shrunk since the last frame, what a larger one showed outside it goes.
  std::vector<GridPos> Draw(const console::ConsoleHost& host, const console::Damage& damage,
                            std::string& out);

  // Cursor visibility, shape and position as the host has them.
  void ShowCursor(const console::ConsoleHost& host, std::string& out);
  // The cursor shown at a terminal cell of the caller's choice.
  void ShowCursorAt(int x, int y, std::string& out);

  // For painters and boxes that write into the terminal themselves.
  void MoveTo(int x, int y, std::string& out);
  // `attr`: console colour 0-15, or -1 for the terminal's default; background black or default.
  void SetColours(int attr, bool blackBackground, std::string& out);
  void HideCursor(std::string& out);
  void ForgetCursorPosition() { cursorX_ = cursorY_ = -1; }
  // Someone else wrote `columns` columns of text at the cursor, or set colours of their own;
  // `blackBackground`: the background they left is the writer's black (BlackBackground).
  void NoteWritten(int columns);
  void ForgetColours(bool blackBackground = false) {
    attr_ = -2;
    background_ = blackBackground ? 1 : -1;
  }
  // The SGR parameters of the black the writer puts behind text.
  const char* BlackBackground() const { return trueColour_ ? "48;2;0;0;0" : "48;5;16"; }
  // A cell now shows something else than the writer wrote (a painter or a box covered it).
  void ForgetCell(int x, int y);
  void ForgetAll();

  PictureMode Pictures() const { return pictures_; }

  // Whether any picture pixel lies over the cell, and a hash of those pixels.
  static bool CellCovered(const console::ConsoleHost& host, int x, int y);
  static uint64_t CellPixelsHash(const console::ConsoleHost& host, int x, int y);

 private:
  // What the terminal shows in one cell as far as we know.
  struct Shown {
    enum class Kind : uint8_t { Unknown, Blank, Text, Hole, Picture };
    Kind kind = Kind::Unknown;
    uint8_t lead = 0;  // Text: the console byte(s) of the character the cell belongs to
    uint8_t trail = 0;
    uint8_t half = 0;     // Text: 1 in the second column of a two-column character
    uint8_t attr = 0;     // Text: its colour
    uint64_t pixels = 0;  // Picture: hash of the pixels over the cell
    bool operator==(const Shown&) const = default;
  };

  Shown& ShownAt(int x, int y) { return shown_[static_cast<size_t>(y) * shownColumns_ + x]; }
  const Shown& ShownAt(int x, int y) const {
    return shown_[static_cast<size_t>(y) * shownColumns_ + x];
  }
  // The shortest bytes that take the cursor from where it is to (x, y).
  std::string CursorMove(int x, int y) const;
  std::string TextUpTo(int x, int y, size_t limit) const;
  void MoveOver(int x, int y, std::string& out);
  Shown WantedUnder(const console::ConsoleHost& host, int x, int y) const;
  // Blanks every cell right of `columns` and below `rows` that may show something (text, sixel
  // pixels, block symbols): erasing takes sixel pixels with the text.
  void EraseOutside(int columns, int rows, std::string& out);
  void WriteText(int x, int y, const std::string& utf8, int columns, uint8_t attr,
                 std::string& out);
  bool WrittenAsPair(const console::ConsoleHost& host, int x, int y) const;
  void DrawPair(const console::ConsoleHost& host, int x, int y, std::string& out);
  void DrawColumn(const console::ConsoleHost& host, int x, int y, std::vector<GridPos>& toPaint,
                  std::string& out);
  void WriteHole(int x, int y, std::string& out);

  AmbiguousWidth ambiguous_;
  PictureMode pictures_;
  bool trueColour_ = false;
  int termColumns_ = 0;
  int termRows_ = 0;
  int shownColumns_ = 0;  // the part of the terminal remembered, from its top-left
  int shownRows_ = 0;
  std::vector<Shown> shown_;  // shownColumns_ x shownRows_
  int cursorX_ = -1;          // -1: not known
  int cursorY_ = -1;
  int attr_ = -2;           // -2: not known
  int background_ = -1;     // -1 not known, 0 default, 1 black
  int cursorVisible_ = -1;  // -1: not known
  int drawnColumns_ = 0;    // the console's size at the last Draw
  int drawnRows_ = 0;
};

// The SGR colour number (30-37, 90-97) of a console attribute's foreground.
int AnsiForeground(uint8_t attr);

}  // namespace terminal
