#pragma once
#include <string>

#include "platform/raster/image.h"

namespace raster {

// Writes `image` as an 8-bit RGB PNG file; false when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace raster
