#pragma once
#include <string>

// `snap NAME`: what the console shows, as text (NAME.txt) and as the window's pixels (NAME.png).
namespace console {
class ConsoleHost;
}

namespace headless {

// One line per console row: the row's text in UTF-8 with trailing blanks removed; a two-column
// character appears once.
std::string SnapshotText(const console::ConsoleHost& host);

// Writes NAME.txt and NAME.png (the window's pixels at scale 1, without the cursor).
bool WriteSnapshot(const console::ConsoleHost& host, const std::string& name);

}  // namespace headless
