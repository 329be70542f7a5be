#include <emscripten.h>

#include "platform/paths/arriving_files.h"

namespace {

// Whether the file is not in the page's file system yet while the page still fetches the files
// that come later (page.js sets Module.laterFilesSettled once they are in, or once they cannot
// be had).
EM_JS(int, StillArriving, (const char* path),
      { return !Module.laterFilesSettled && !FS.analyzePath(UTF8ToString(path)).exists ? 1 : 0; });

constexpr int kPollMs = 20;

}  // namespace

namespace paths {

void WaitUntilArrived(const std::string& path) {
  while (StillArriving(path.c_str()) != 0) emscripten_sleep(kPollMs);
}

}  // namespace paths
