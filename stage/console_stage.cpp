/*
 * Gives the screens plain functions for drawing, input, time and message boxes, each carried out
 * by the installed console host. The calls that wipe the console also empty the decoded pictures,
 * which are decoded again when next asked for. Input records pass through one shared variable, so
 * each read overwrites the record before it.
 */
#include "stage/console_stage.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/console/cp949.h"
#include "stage/bitmap_catalogue.h"
#include "stage/host_access.h"

console::InputRecord inputRecord;

const char* ToCp949(const char* utf8) { return cp949::Literal(utf8); }

void MoveToCell(CellPos cell) { Host().SetCursorPosition(cell.x, cell.y); }

// Formats twice: the first pass only measures, the second fills a buffer of that size, so long
// text is not cut. The first pass uses up `args`, hence the copy. For "%3d" with 7 the length is
// 3, the buffer 4 bytes, and the host gets 3, without the terminator.
void PrintText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // An empty result (0) or a formatting error (negative) writes nothing.
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    Host().Write(std::string_view(buffer.data(), static_cast<size_t>(length)));
  }
  va_end(again);
}

void SetTextAttr(uint8_t attr) { Host().SetAttribute(attr); }
void SetCursorVisible(bool visible) { Host().SetCursorVisible(visible); }
void SetConsoleTitle(const char* utf8) { Host().SetTitle(utf8); }

// Each of these takes every picture off the console: the pictures decoded for it are given back.
void ClearConsole() {
  // The host must drop its pictures first, since ForgetDecoded empties the very bitmaps it was
  // showing.
  Host().Clear();
  bitmapCatalogue.ForgetDecoded();
}
void ResizeConsole(int cols, int lines) {
  Host().Resize(cols, lines);
  bitmapCatalogue.ForgetDecoded();
}
void RepaintConsole() {
  Host().Repaint();
  bitmapCatalogue.ForgetDecoded();
}
void OfferWayBack(CellPos cell) { Host().OfferWayBack(cell.x, cell.y); }

void OfferButtons(const std::vector<ScreenButton>& buttons) {
  std::vector<console::ConsoleHost::Button> offered;
  for (const ScreenButton& b : buttons) offered.push_back({b.label, b.cell.x, b.cell.y});
  Host().OfferButtons(std::move(offered));
}

void ClearStage() {
  ClearConsole();
  RepaintConsole();
  Pause(10);
}

void EnableMouseInput() { Host().EnableMouseMode(); }
void ReadInputRecord() { inputRecord = Host().ReadRecord(); }

int ReadKeyChar() { return Host().ReadChar(); }
int ReadNumber() { return Host().ReadNumber(); }
std::string ReadLineText() { return Host().ReadLine(); }
int ReadKeyNoEcho() { return Host().ReadKey(); }
void DropTypedInput() { Host().DropTypedInput(); }

void Pause(int ms) { Host().Pause(ms); }
std::tm LocalNow() { return Host().LocalTime(); }
void ShowMessageBox(const std::string& caption, const std::string& text) {
  Host().ShowMessageBox(caption, text);
}
void EndProgram(int code) { Host().Exit(code); }
