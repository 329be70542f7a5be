#pragma once
// Files that ship with the program but may still be on their way when it first asks for one. The
// web page fetches the music and most pictures while the program starts and shows its splash;
// every other build has all its files from the start.
#include <string>

namespace paths {

// Returns once the shipped file `path` is there, or once it is known that it never will be (then
// the caller finds it missing, as it would any missing file). At once wherever every file is there
// from the start; on the page, the wait yields to the browser.
void WaitUntilArrived(const std::string& path);

}  // namespace paths
