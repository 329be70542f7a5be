#pragma once
#include <string>
#include <vector>

namespace console {

class ConsoleHost;

// The console's rows as text, top first: each row's characters in UTF-8 with trailing blanks
// removed; a two-column character appears once, a broken one as '?'.
std::vector<std::string> TextRows(const ConsoleHost& host);

}  // namespace console
