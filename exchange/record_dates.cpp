#include "exchange/record_dates.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '-' || c == '.' || c == '/'; }

// Reads 1 to `most` digits at `at`; nothing when there are none or more.
std::optional<int> Number(std::string_view text, size_t& at, size_t most) {
  const size_t start = at;
  int value = 0;
  // Only the first `most` digits count; the rest are stepped over so that a run too long is refused
  // without growing past what an int holds.
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (at - start < most) value = value * 10 + (text[at] - '0');
    ++at;
  }
  if (at == start || at - start > most) return std::nullopt;
  return value;
}

bool SkipSeparators(std::string_view text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && IsSeparator(text[at])) ++at;
  return at > start;
}

int DaysIn(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<int> DateKey(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t yearStart = at;
  const std::optional<int> year = Number(text, at, 4);
  if (!year || at - yearStart != 4 || !SkipSeparators(text, at)) return std::nullopt;
  const std::optional<int> month = Number(text, at, 2);
  if (!month || *month < 1 || *month > 12 || !SkipSeparators(text, at)) return std::nullopt;
  const std::optional<int> day = Number(text, at, 2);
  if (!day || *day < 1 || *day > DaysIn(*year, *month)) return std::nullopt;
  // "1993. 1. 30." ends with a point, and a date cut to its width may end with a blank.
  SkipSeparators(text, at);
  if (at != text.size()) return std::nullopt;
  return *year * 10000 + *month * 100 + *day;
}
