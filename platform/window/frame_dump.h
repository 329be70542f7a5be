#pragma once
#include <string>

#include "platform/console/bitmap.h"

// The window's frame written as PNG for tests to read.
namespace window {

// For tests: when TARVELIN_WINDOW_DUMP names a file, the presenter writes the console's pixels as
// shown in the window (at scale 1) to it as PNG every time the program begins to wait for input,
// replacing it whole, so that a reader never finds half a picture.
class FrameDump {
 public:
  FrameDump();

  // Whether a file is named: only then is the picture worth making.
  bool Wanted() const { return !path_.empty(); }
  // Writes `shown` to the file in place of the dump before.
  void Write(const console::Bitmap& shown) const;

 private:
  std::string path_;
};

}  // namespace window
