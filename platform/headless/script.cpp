/*
 * Turns script text into a list of Commands, one for each line that is neither blank nor a
 * comment. ParseScript splits and numbers the lines, and ParseLine picks the command by its first
 * word and fills in the fields that command uses. The first bad line stops the parse and empties
 * the list, so a caller gets either the whole script or an error.
 */
#include "platform/headless/script.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "platform/console/cp949.h"

namespace headless {
namespace {

const std::map<std::string, Command::Type> kMouseCommands = {
    {"move", Command::Type::Move},         {"press", Command::Type::Press},
    {"release", Command::Type::Release},   {"click", Command::Type::Click},
    {"rpress", Command::Type::RightPress},
};

// PushKey has to know each of these names; one added only here would pass the check and then be
// sent as its first letter.
const char* const kKeyNames[] = {"Enter", "Escape", "Backspace", "Tab", "Space"};

// DecodeUtf8 moves pos past one character, so anything left over means there were more: for "ab"
// it stops at 1 of 2.
bool IsOneCharacter(const std::string& text) {
  if (text.empty()) return false;
  size_t pos = 0;
  cp949::DecodeUtf8(text, pos);
  return pos == text.size();
}

bool ParseCell(const std::string& rest, int& x, int& y) {
  std::istringstream in(rest);
  std::string extra;
  // Reading a third word has to fail, which refuses "3 4 5" and "3 4x" alike.
  if (!(in >> x >> y) || (in >> extra)) return false;
  // Cells must fit a signed 16-bit number; negative ones are allowed.
  return x >= -32768 && x <= 32767 && y >= -32768 && y <= 32767;
}

// Returns an error text, or empty when the line is a command.
std::string ParseLine(const std::string& line, Command& command) {
  const size_t blank = line.find(' ');
  const std::string word = line.substr(0, blank);
  // Only the first blank separates. Further ones belong to the argument, so "type" followed by two
  // blanks and "a" types a blank and then "a".
  const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
  if (auto mouse = kMouseCommands.find(word); mouse != kMouseCommands.end()) {
    command.type = mouse->second;
    if (!ParseCell(rest, command.x, command.y)) return "expected two cell numbers: " + line;
    return {};
  }
  if (word == "clock") {
    command.type = Command::Type::Clock;
    auto time = ParseLocalTime(rest);
    if (!time) return "expected clock YYYY-MM-DD HH:MM:SS: " + line;
    command.time = *time;
    return {};
  }
  if (word == "key") {
    command.type = Command::Type::Key;
    command.text = rest;
    for (const char* name : kKeyNames)
      if (rest == name) return {};
    if (IsOneCharacter(rest)) return {};
    return "expected a single character or Enter, Escape, Backspace, Tab, Space: " + line;
  }
  if (word == "type" || word == "line") {
    command.type = word == "type" ? Command::Type::Type : Command::Type::Line;
    command.text = rest;
    // An empty "line" is allowed, as it still presses Enter.
    if (command.type == Command::Type::Type && rest.empty()) return "nothing to type: " + line;
    return {};
  }
  if (word == "focus" && rest.empty()) {
    command.type = Command::Type::Focus;
    return {};
  }
  if (word == "snap") {
    command.type = Command::Type::Snap;
    command.text = rest;
    // The name is written into the transcript between blanks, where a blank of its own would blur
    // the fields.
    if (rest.empty() || rest.find_first_of(" /") != std::string::npos)
      return "expected a snap name without blanks or '/': " + line;
    return {};
  }
  return "not a command: " + line;
}

}  // namespace

std::optional<std::time_t> ParseLocalTime(const std::string& text) {
  std::tm local{};
  char tail = 0;
  // The last %c matches only if something follows the seconds, which makes the count 7; a missing
  // field makes it less than 6. Exactly 6 means the whole text was used.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &local.tm_year, &local.tm_mon,
                  &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &tail) != 6) {
    return std::nullopt;
  }
  // Kept because mktime rewrites its argument; the fields as typed are needed for the comparison
  // below.
  const std::tm asGiven = local;
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  // A negative value leaves it to mktime to work out whether daylight saving time applies on that
  // date.
  local.tm_isdst = -1;
  // For 2024-02-30 this yields 1 March, and day 1 against the given 30 exposes it.
  std::time_t time = std::mktime(&local);
  // mktime normalises out-of-range fields; a date that moved was not a real date.
  if (time == -1 || local.tm_mday != asGiven.tm_mday || local.tm_mon != asGiven.tm_mon - 1 ||
      local.tm_hour != asGiven.tm_hour) {
    return std::nullopt;
  }
  return time;
}

ParsedScript ParseScript(const std::string& utf8) {
  ParsedScript script;
  std::istringstream in(utf8);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // getline removes only the line feed, so a file with Windows line ends would otherwise leave a
    // carriage return in the last argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The indent is skipped only for this test. ParseLine gets the line as it stands, so a comment
    // may be indented but a command may not.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    // The braces zero the fields that ParseLine leaves alone for this kind of command.
    Command command{};
    command.lineNumber = number;
    if (std::string error = ParseLine(line, command); !error.empty()) {
      script.error = "line " + std::to_string(number) + ": " + error;
      script.commands.clear();
      return script;
    }
    script.commands.push_back(command);
  }
  return script;
}

}  // namespace headless
