#pragma once
#include <string>
#include <vector>

// The console's rows as UTF-8 text, for snapshots and the page's screen-reader copy.
namespace console {

class ConsoleHost;

// Row `y` of the console as text: its characters in UTF-8 with trailing blanks removed; a
// two-column character appears once, a broken one as '?'.
std::string TextRow(const ConsoleHost& host, int y);

// Every row so, top first.
std::vector<std::string> TextRows(const ConsoleHost& host);

}  // namespace console
