#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/picture_painter.h"

// The terminal's pictures through the kitty graphics protocol.
namespace terminal {

// Pictures through the kitty graphics protocol: each bitmap is sent once, scaled to the
// terminal's cells, and placed wherever the console copied it (a partial copy is a crop of the
// source). Placements lie over the text (z from 0 up): under the text, kitty 0.26 stops clearing
// what it drew where cells have the default background, and a black one counts as that, so
// deleted placements and erased text stayed on the screen (the splash's logo over the menu). Text
// written over a picture is therefore hidden by it; no screen writes text where a picture lies.
// All placements use that one side of the text, since kitty 0.26 hangs on an image placed both
// below and above it.
class KittyPainter : public PicturePainter {
 public:
  explicit KittyPainter(const TerminalTraits& traits);
  void Reset(std::string& out) override;
  void Paint(const console::ConsoleHost& host, const std::vector<GridPos>& cells,
             ScreenWriter& writer, std::string& out) override;
  std::string Farewell() const override;

 private:
  struct Image {
    int id = 0;
    uint64_t hash = 0;
    int width = 0;  // as sent, in terminal pixels
    int height = 0;
  };
  struct Placement {
    const console::Bitmap* bitmap = nullptr;
    int x = 0, y = 0;  // console pixel of the copy's top-left: the placement's key
    int imageId = 0;
    int placementId = 0;
    int cropX = 0, cropY = 0, cropW = 0, cropH = 0;  // in terminal pixels of the sent image
    int z = 0;
    bool SameShape(const Placement& o) const {
      return imageId == o.imageId && cropX == o.cropX && cropY == o.cropY && cropW == o.cropW &&
             cropH == o.cropH && z == o.z;
    }
  };

  const Image& EnsureImage(const console::Bitmap& bitmap, bool check, std::string& out);
  void Place(const Placement& p, ScreenWriter& writer, std::string& out) const;
  static void Delete(const Placement& p, std::string& out);

  TerminalTraits traits_;
  std::map<const console::Bitmap*, Image> images_;
  std::vector<Placement> shown_;
  std::vector<console::ConsoleHost::PictureCopy> lastCopies_;
  int nextImageId_ = 1;
  int nextPlacementId_ = 1;
};

// Standard base64 of `bytes`.
std::string Base64(const uint8_t* bytes, size_t length);

}  // namespace terminal
