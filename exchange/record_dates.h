#pragma once
#include <optional>
#include <string_view>

// A record's date read as a date, where it is one: year, month and day in that order, as the
// input screen asks for it ("1993 01 30") or as people and spreadsheets write it ("1993-01-30",
// "1993.1.30", "1993/01/30", "1993. 1. 30."). The key orders dates: year * 10000 + month * 100 +
// day. Nothing when the text is no such date (a day that the month lacks included).
std::optional<int> DateKey(std::string_view text);
