#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/console/input_record.h"

// The console primitives every screen uses. Text is code page 949 bytes; screens write their
// literals in UTF-8 and pass them through `ToCp949`.

// A console character cell: column x, row y.
struct CellPos {
  int16_t x;
  int16_t y;
};

// Text attributes: foreground colours on black.
enum TextAttr : uint8_t {
  kAttrGrey = 7,
  kAttrBrightGreen = 10,
  kAttrBrightCyan = 11,
  kAttrBrightRed = 12,
  kAttrBrightWhite = 15,
};

// A UTF-8 literal as code page 949 bytes, converted once.
const char* ToCp949(const char* utf8);

void MoveToCell(CellPos cell);
inline void MoveToCell(int x, int y) {
  MoveToCell(CellPos{static_cast<int16_t>(x), static_cast<int16_t>(y)});
}
// printf at the cursor: a code page 949 format and arguments.
void PrintText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetTextAttr(uint8_t attr);
void SetCursorVisible(bool visible);
void SetConsoleTitle(const char* utf8);

// "cls".
void ClearConsole();
// "mode con cols=C lines=L".
void ResizeConsole(int cols, int lines);
// Where a left click leads back from the screen shown: while the console cannot be shown whole
// (a terminal too small for it), Escape or a click acts as a click there. ResizeConsole takes it
// away.
void OfferWayBack(CellPos cell);
// A mouse screen's button as the page offers it besides the pointer: its name (UTF-8) and a cell
// of its zone, where the page points and clicks for it. ClearConsole and ResizeConsole take the
// buttons away.
struct ScreenButton {
  const char* label;
  CellPos cell;
};
void OfferButtons(const std::vector<ScreenButton>& buttons);
// Repaints the cells over the whole window: removes every picture.
void RepaintConsole();
// ClearConsole, RepaintConsole, pause 10 ms: the opening step of the feature screens.
void ClearStage();

// Mouse mode: records one at a time, no echo.
void EnableMouseInput();
// Waits for one record and stores it in `inputRecord`.
void ReadInputRecord();
extern console::InputRecord inputRecord;

// Keyboard reads through standard input in line mode with echo.
int ReadKeyChar();           // getchar: the first character of the typed line, and so on
int ReadNumber();            // scanf("%d")
std::string ReadLineText();  // one line without its end
int ReadKeyNoEcho();         // _getch
// Drops everything typed and not yet read.
void DropTypedInput();

void Pause(int ms);
std::tm LocalNow();
// A modal box with one OK button; caption and text in UTF-8.
void ShowMessageBox(const std::string& caption, const std::string& text);
// Ends the process with `code`, after the presenter has restored what it changed.
[[noreturn]] void EndProgram(int code);
