// Fuzz target of menuinfo.dat: any file reads into the nine slots as lines of the pairing, and
// showing any slot changes only the description box's rows, never another cell of the console.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "menu/help_texts.h"
#include "platform/console/console_host.h"
#include "stage/host_access.h"
#include "tests/support/scratch_folder.h"

namespace {

// The box's text area: columns 24 to 65 of rows 9, 11, ..., 27.
constexpr int kFirstColumn = 24, kLastColumn = 65, kFirstRow = 9, kLastRow = 27;

std::optional<testing_support::ScratchFolder> scratch;  // removed when the run ends
std::string file;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "help texts fuzz: %s\n", what);
  std::abort();
}

bool InsideBox(int x, int y) {
  return x >= kFirstColumn && x <= kLastColumn && y >= kFirstRow && y <= kLastRow &&
         (y - kFirstRow) % 2 == 0;
}

void WriteFile(const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  Check(out != nullptr, "cannot write the scratch file");
  Check(std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0,
        "cannot write the scratch file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch.emplace("help_texts_fuzz");
  file = *scratch / "menuinfo.dat";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFile(data, size);
  LoadHelpTexts(file);
  CloseHelpTexts();

  size_t total = 0;
  bool emptySeen = false;
  for (const std::string& slot : helpTextSlots) {
    Check(slot.size() <= kHelpLinePiece, "a slot longer than one read");
    const size_t lineBreak = slot.find('\n');
    Check(lineBreak == std::string::npos || lineBreak + 1 == slot.size(),
          "a line break inside a text");
    Check(!emptySeen || slot.empty(), "a text after an empty slot");
    emptySeen = emptySeen || slot.empty();
    total += slot.size();
  }
  Check(total <= size, "slots hold more than the file");

  // The host tells which cells each text changed. What an earlier text left in the box stays:
  // writing over it changes no cell outside.
  static console::ConsoleHost host(90, 30);
  InstallConsoleHost(&host);
  host.TakeDamage();
  for (int slot = 0; slot < kHelpTextCount; ++slot) {
    ResetHelpText();
    ShowHelpText(slot);
    host.SetCursorPosition(0, 0);  // a lone lead byte left at the end shows now
    const console::Damage damage = host.TakeDamage();
    Check(!damage.full, "a help text scrolled or cleared the console");
    for (int y = 0; y < host.Height(); ++y)
      for (int x = 0; x < host.Width(); ++x)
        if (!InsideBox(x, y))
          Check(!damage.CellDamaged(x, y, host.Width()), "a help text written outside its box");
  }
  return 0;
}
