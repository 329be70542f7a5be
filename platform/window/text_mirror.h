#pragma once

namespace console {
class ConsoleHost;
}

namespace window {

// Gives the console's text to whatever reads the screen aloud: on the web page, a copy of its
// rows in the page's accessibility tree (text_mirror.js), the row being answered announced. The
// desktop window has none (its pixels are all it shows).
void MirrorConsoleText(const console::ConsoleHost& host);

}  // namespace window
