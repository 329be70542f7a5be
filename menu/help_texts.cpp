#include "menu/help_texts.h"

#include <cstdio>

#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "stage/console_stage.h"

HelpTextSlots helpTextSlots;

namespace {

constexpr int kHelpTextColumn = 24;
constexpr int kFirstHelpRow = 9;
// Rows stop short of the console's last row, where a text's line break would scroll the screen.
constexpr int kLastHelpRow = 27;

std::FILE* helpTextFile = nullptr;

// Print position of the text being shown.
size_t textEnd = 0;
int textRow = kFirstHelpRow;
size_t printedUpTo = 0;

// One line as the Windows program's text-mode stream reads it: CR LF comes out as one '\n', and
// a read stops after the line break or after kHelpLinePiece bytes. False at the end of the file.
bool ReadLinePiece(std::FILE* file, std::string& line) {
  line.clear();
  while (line.size() < kHelpLinePiece) {
    int c = std::getc(file);
    if (c == EOF) break;
    if (c == '\r') {
      int next = std::getc(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file);
      }
    }
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

}  // namespace

void LoadHelpTexts() { LoadHelpTexts(paths::DataFilePath("menuinfo.dat")); }

void LoadHelpTexts(const std::filesystem::path& file) {
  CloseHelpTexts();
  for (std::string& slot : helpTextSlots) slot.clear();
  helpTextFile = std::fopen(file.string().c_str(), "rb");
  if (helpTextFile == nullptr) return;

  // Lines after the ninth pair are never read.
  std::string line;
  for (std::string& slot : helpTextSlots) {
    if (!ReadLinePiece(helpTextFile, line)) break;
    slot = line;  // an unpaired last line stays in the slot
    if (ReadLinePiece(helpTextFile, line)) slot = line;
  }
}

void ResetHelpText() {
  textEnd = 0;
  textRow = kFirstHelpRow;
  printedUpTo = 0;
}

size_t HelpRowEnd(std::string_view text, size_t from) {
  size_t end = from;
  while (end < text.size()) {
    size_t width =
        (cp949::IsLeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size()) ? 2 : 1;
    if (end + width - from > kHelpRowBytes) break;
    end += width;
  }
  return end;
}

void ShowHelpText(int slot) {
  const std::string& text = helpTextSlots[slot];
  textEnd = text.size();
  while (printedUpTo < textEnd && textRow <= kLastHelpRow) {
    MoveToCell(kHelpTextColumn, textRow);
    size_t rowEnd = HelpRowEnd(text, printedUpTo);
    for (; printedUpTo < rowEnd; ++printedUpTo) PrintText("%c", text[printedUpTo]);
    textRow += 2;
  }
}

void CloseHelpTexts() {
  if (helpTextFile != nullptr) std::fclose(helpTextFile);
  helpTextFile = nullptr;
}
