#pragma once
#include <optional>
#include <string_view>

// The line (1 is the first) of the first byte that is not part of well-formed UTF-8: overlong
// forms, surrogates and code points past U+10FFFF included. Nothing when all of it is UTF-8.
std::optional<int> FirstLineNotUtf8(std::string_view text);

// Counts line breaks as the readers do: CR LF, LF and a lone CR each end one line.
int LineBreaksIn(std::string_view text);
