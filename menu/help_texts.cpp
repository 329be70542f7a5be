#include "menu/help_texts.h"

#include <cstdio>

#include "platform/console/cp949.h"
#include "platform/files/file_read.h"
#include "platform/messages/messages.h"
#include "platform/paths/paths.h"
#include "stage/console_stage.h"

HelpTextSlots helpTextSlots;

namespace {

constexpr int kHelpTextColumn = 24;
constexpr int kFirstHelpRow = 9;
// Rows stop short of the console's last row, where a text's line break would scroll the screen.
constexpr int kLastHelpRow = 27;

// The largest menuinfo.dat read. Nine pairs of lines of at most 1023 bytes each (a longer line
// comes in pieces, each counting as a line) are all the menu can use: 18 KiB; lines after them
// are ignored, and 64 KiB leaves room for a file with notes after its texts. A larger file, a pipe
// or a device gives nine empty texts, said on standard error.
constexpr size_t kMaxHelpFileBytes = size_t{64} << 10;

// What was said last about the file, so that a visit of the menu after another screen does not
// say it again.
std::string lastComplaint;

// Print position of the text being shown.
size_t textEnd = 0;
int textRow = kFirstHelpRow;
size_t printedUpTo = 0;

// One line as the Windows program's text-mode stream reads it, from `at` on: CR LF comes out as
// one '\n', and a read stops after the line break or after kHelpLinePiece bytes. False at the end
// of the bytes.
bool ReadLinePiece(std::string_view bytes, size_t& at, std::string& line) {
  line.clear();
  while (line.size() < kHelpLinePiece && at < bytes.size()) {
    char c = bytes[at++];
    if (c == '\r' && at < bytes.size() && bytes[at] == '\n') c = bytes[at++];
    line.push_back(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

// The file's bytes; none, said once on standard error, when it exists and cannot be read.
std::string ReadHelpFile(const std::filesystem::path& file) {
  const files::FileBytes read = files::ReadRegularFile(file.string(), kMaxHelpFileBytes);
  if (read.outcome.ok()) {
    lastComplaint.clear();
    return read.bytes;
  }
  if (read.outcome.detail != lastComplaint) {
    const std::string said = messages::Fill(_("the menu shows no help texts: {reason}"),
                                            {{"reason", read.outcome.detail}});
    std::fprintf(stderr, "tarvelin: %s\n", said.c_str());
    lastComplaint = read.outcome.detail;
  }
  return {};
}

}  // namespace

void LoadHelpTexts() { LoadHelpTexts(paths::DataFilePath("menuinfo.dat")); }

void LoadHelpTexts(const std::filesystem::path& file) {
  for (std::string& slot : helpTextSlots) slot.clear();
  const std::string bytes = ReadHelpFile(file);

  // Lines after the ninth pair are never read.
  size_t at = 0;
  std::string line;
  for (std::string& slot : helpTextSlots) {
    if (!ReadLinePiece(bytes, at, line)) break;
    slot = line;  // an unpaired last line stays in the slot
    if (ReadLinePiece(bytes, at, line)) slot = line;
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

void CloseHelpTexts() {}
