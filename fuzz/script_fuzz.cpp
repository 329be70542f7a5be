// Fuzz target of the headless script parser: any bytes either parse or name the failing line;
// blank and comment lines never give a command or an error; every command parsed, written back
// in its plain form, parses to the same command.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace {

using headless::Command;
using headless::ParsedScript;

// Aborting makes a broken rule a crash, which the fuzzer reports together with its input.
void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "script fuzz: %s\n", what);
  std::abort();
}

// The script's lines as the parser sees them: split at LF, one trailing CR dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// An empty line has no first character to find, so it counts as skipped, as does one of spaces and
// tabs alone.
bool SkippedLine(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

// Gives the command as one script line without its line break. The clock is written in local time,
// so it names the same instant again only under the time zone set in LLVMFuzzerInitialize.
std::string Plain(const Command& c) {
  const std::string cell = " " + std::to_string(c.x) + " " + std::to_string(c.y);
  switch (c.type) {
    case Command::Type::Clock: {
      std::tm local{};
      localtime_r(&c.time, &local);
      char text[64];
      std::snprintf(text, sizeof text, "clock %04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                    local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
      return text;
    }
    case Command::Type::Move: return "move" + cell;
    case Command::Type::Press: return "press" + cell;
    case Command::Type::Release: return "release" + cell;
    case Command::Type::Click: return "click" + cell;
    case Command::Type::RightPress: return "rpress" + cell;
    case Command::Type::Key: return "key " + c.text;
    case Command::Type::Type: return "type " + c.text;
    // Without a text, no blank is written after the word.
    case Command::Type::Line: return c.text.empty() ? "line" : "line " + c.text;
    case Command::Type::Focus: return "focus";
    case Command::Type::Snap: return "snap " + c.text;
  }
  return {};
}

bool SameCommand(const Command& a, const Command& b) {
  return a.type == b.type && a.x == b.x && a.y == b.y && a.text == b.text && a.time == b.time;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Local time without daylight saving, so that every time written back names one instant.
  setenv("TZ", "UTC", 1);
  // localtime_r need not look at TZ itself, so the new zone is put in force here, before the first
  // input runs.
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = Lines(text);
  const ParsedScript script = headless::ParseScript(text);

  if (!script.error.empty()) {
    Check(script.commands.empty(), "commands kept beside an error");
    int number = 0;
    Check(std::sscanf(script.error.c_str(), "line %d: ", &number) == 1,
          "an error that names no line");
    // This must pass before the number is used as an index into the lines.
    Check(number >= 1 && static_cast<size_t>(number) <= lines.size(),
          "an error naming a line the script lacks");
    Check(!SkippedLine(lines[number - 1]), "a blank or comment line refused");
    return 0;
  }

  size_t expected = 0;
  // Each line adds 1 or 0: "focus", "# x", "", "focus" gives 2.
  for (const std::string& line : lines) expected += !SkippedLine(line);
  Check(script.commands.size() == expected, "a command line skipped or a skipped line taken");
  int previous = 0;
  std::string plain;
  for (const Command& c : script.commands) {
    // Starting from 0, strictly rising numbers are at least 1, which keeps the index below in
    // range. Together with the equal count above and the skipped-line check below, this shows that
    // each remaining line gave exactly one command.
    Check(c.lineNumber > previous && static_cast<size_t>(c.lineNumber) <= lines.size(),
          "line numbers out of order");
    Check(!SkippedLine(lines[c.lineNumber - 1]), "a command from a blank or comment line");
    previous = c.lineNumber;
    Check(c.x >= -32768 && c.x <= 32767 && c.y >= -32768 && c.y <= 32767,
          "a cell outside the console's range");
    if (c.type == Command::Type::Snap) {
      Check(!c.text.empty() && c.text.find_first_of(" /") == std::string::npos,
            "a snap name with a blank or '/'");
    }
    // Ending lines with CR LF also puts the parser's dropping of the CR to the test.
    plain += Plain(c) + "\r\n";
  }

  const ParsedScript again = headless::ParseScript(plain);
  Check(again.error.empty(), "a command written back does not parse");
  // Equal counts are settled first, since the loop below indexes both lists with one counter.
  Check(again.commands.size() == script.commands.size(),
        "written back, another number of commands");
  for (size_t i = 0; i < again.commands.size(); ++i)
    Check(SameCommand(again.commands[i], script.commands[i]),
          "a command written back parses differently");
  return 0;
}
