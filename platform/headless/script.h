#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The automation script's commands, parsed one a line.
namespace headless {

// One line of an automation script.
struct Command {
  enum class Type { Clock, Move, Press, Release, Click, RightPress, Key, Type, Line, Focus, Snap };
  Type type;
  int x = 0, y = 0;      // mouse commands
  std::string text;      // key name, typed text, snap name (UTF-8)
  std::time_t time = 0;  // clock: local time as seconds since the epoch
  int lineNumber = 0;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::string error;  // empty when every line is a command
};

// Parses a whole script: one command a line; lines of blanks only and lines whose first non-blank
// character is '#' are skipped.
ParsedScript ParseScript(const std::string& utf8);

// Parses "YYYY-MM-DD HH:MM:SS" as local time.
std::optional<std::time_t> ParseLocalTime(const std::string& text);

}  // namespace headless
