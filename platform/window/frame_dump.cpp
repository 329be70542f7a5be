#include "platform/window/frame_dump.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/raster/png_file.h"

namespace window {

FrameDump::FrameDump() {
  if (const char* dump = std::getenv("TARVELIN_WINDOW_DUMP"); dump && *dump) path_ = dump;
}

void FrameDump::Write(const console::Bitmap& shown) const {
  if (path_.empty()) return;
  const std::string partial = path_ + ".part";
  // std::filesystem::rename replaces an earlier dump on Windows too, where std::rename refuses.
  std::error_code ignored;
  if (raster::WritePng(shown, partial)) {
    std::filesystem::rename(partial, path_, ignored);
  }
}

}  // namespace window
