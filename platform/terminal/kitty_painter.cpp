/*
 * Shows the host's picture copies through the kitty graphics protocol, as escape sequences
 * appended to an output string. Paint compares the copies with those of its last run, has a bitmap
 * the terminal lacks scaled, packed and sent as base64, then places crops of it by number and
 * deletes placements no longer wanted. The images sent, the placements on screen and the last list
 * of copies carry over between calls, so a later paint sends only differences. Reset has to
 * accompany a cleared screen, or Paint would go on counting on images the terminal has dropped.
 */
#include "platform/terminal/kitty_painter.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "platform/terminal/pixel_scale.h"

namespace terminal {

using console::Bitmap;
using console::ConsoleHost;

namespace {

// Over the text; raised for copies drawn over others.
constexpr int kLowestZ = 0;
// kitty takes at most 4096 bytes of base64 in one escape sequence.
constexpr size_t kChunk = 4096;

// FNV-1a over the pixel bytes, with the size mixed into the start value so that equal bytes in
// another shape, say 2 x 8 and 4 x 4, start from different values.
uint64_t HashBitmap(const Bitmap& bitmap) {
  uint64_t hash = 1469598103934665603ull ^ static_cast<uint64_t>(bitmap.width) << 32 ^
                  static_cast<uint64_t>(bitmap.height);
  for (uint8_t b : bitmap.rgb) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

// Rectangles that only touch do not overlap: with x 0, width 8 against x 8, the test 8 < 8 fails.
bool Overlap(const ConsoleHost::PictureCopy& a, const ConsoleHost::PictureCopy& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// Three bytes make four digits, and a short last group is padded with '='. The single byte 0x4D
// gives n = 0x4D0000, digits 19 and 16, hence "TQ==".
std::string Base64(const uint8_t* bytes, size_t length) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  for (size_t i = 0; i < length; i += 3) {
    const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                       (i + 1 < length ? bytes[i + 1] << 8 : 0) |
                       (i + 2 < length ? bytes[i + 2] : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += i + 1 < length ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < length ? kDigits[n & 63] : '=';
  }
  return out;
}

KittyPainter::KittyPainter(const TerminalTraits& traits) : traits_(traits) {}

// The capital A frees the image data along with the placements; q=2 keeps the terminal from
// answering, here and in the other commands.
std::string KittyPainter::Farewell() const { return "\x1B_Ga=d,d=A,q=2\x1B\\"; }

void KittyPainter::Reset(std::string&) {
  // Clearing the screen took every placement away, and kitty 0.26 frees the images with them
  // (as it does on deleting all placements at once): they are sent again when next needed.
  images_.clear();
  // With both lists empty, the next Paint takes no placement as standing and does not return early
  // while there are copies to show. The id counters run on.
  shown_.clear();
  lastCopies_.clear();
}

// Bitmaps are known by address, so `check` asks for a hash of the pixels to notice new content
// there. Without it a known address is trusted as it stands, which spares reading the whole
// bitmap.
const KittyPainter::Image& KittyPainter::EnsureImage(const Bitmap& bitmap, bool check,
                                                     std::string& out) {
  auto found = images_.find(&bitmap);
  if (found != images_.end() && !check) return found->second;
  const uint64_t hash = HashBitmap(bitmap);
  if (found != images_.end()) {
    if (found->second.hash == hash) return found->second;
    // Another picture at the same address: the old one goes, data and all.
    out += "\x1B_Ga=d,d=I,i=" + std::to_string(found->second.id) + ",q=2\x1B\\";
  }
  Image image;
  image.id = nextImageId_++;
  image.hash = hash;
  image.width = std::max(1, ToTerminalPixels(bitmap.width, traits_.cellWidth, console::kCellWidth));
  image.height =
      std::max(1, ToTerminalPixels(bitmap.height, traits_.cellHeight, console::kCellHeight));
  std::vector<uint8_t> rgb =
      ScaleArea(bitmap.rgb.data(), bitmap.width, bitmap.height,
                static_cast<size_t>(bitmap.width) * 3, 3, image.width, image.height);
  // Room for the worst case, left unwritten (so untouched) past what the compression fills; the
  // pixels go as soon as they are packed.
  uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
  std::unique_ptr<uint8_t[]> packed(new uint8_t[packedSize]);
  // If packing fails, the raw pixels go out instead, and o=z is left off so that the terminal does
  // not try to inflate them.
  const bool zipped =
      compress2(packed.get(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), 6) == Z_OK;
  if (zipped) std::vector<uint8_t>().swap(rgb);
  const std::string data =
      zipped ? Base64(packed.get(), packedSize) : Base64(rgb.data(), rgb.size());
  packed.reset();
  // Only the first chunk carries the image's keys; m=1 announces another. 10000 digits go as 4096,
  // 4096 and 1808, with m=1, 1 and 0. Chunks before the last must hold a multiple of four digits,
  // which kChunk does.
  for (size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < data.size();
    out += "\x1B_G";
    if (at == 0) {
      out += "a=t,f=24,s=" + std::to_string(image.width) + ",v=" + std::to_string(image.height) +
             ",i=" + std::to_string(image.id) + (zipped ? ",o=z" : "") + ",q=2,";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, kChunk);
    out += "\x1B\\";
    if (data.empty()) break;
  }
  return images_[&bitmap] = image;
}

// The cursor picks the cell, and X and Y shift the picture inside it, so they are held below the
// cell's size. C=1 leaves the cursor where MoveTo put it. Sending an image and placement id
// already on screen replaces that placement.
void KittyPainter::Place(const Placement& p, ScreenWriter& writer, std::string& out) const {
  writer.MoveTo(p.x / console::kCellWidth, p.y / console::kCellHeight, out);
  const int offsetX =
      ToTerminalPixels(p.x % console::kCellWidth, traits_.cellWidth, console::kCellWidth);
  const int offsetY =
      ToTerminalPixels(p.y % console::kCellHeight, traits_.cellHeight, console::kCellHeight);
  out += "\x1B_Ga=p,i=" + std::to_string(p.imageId) + ",p=" + std::to_string(p.placementId) +
         ",x=" + std::to_string(p.cropX) + ",y=" + std::to_string(p.cropY) +
         ",w=" + std::to_string(p.cropW) + ",h=" + std::to_string(p.cropH) +
         ",X=" + std::to_string(std::min(offsetX, traits_.cellWidth - 1)) +
         ",Y=" + std::to_string(std::min(offsetY, traits_.cellHeight - 1)) +
         ",z=" + std::to_string(p.z) + ",C=1,q=2\x1B\\";
}

// The small i removes just this placement and does not ask for the image data to be freed, so the
// image can be placed again without resending.
void KittyPainter::Delete(const Placement& p, std::string& out) {
  out += "\x1B_Ga=d,d=i,i=" + std::to_string(p.imageId) + ",p=" + std::to_string(p.placementId) +
         ",q=2\x1B\\";
}

void KittyPainter::Paint(const ConsoleHost& host, const std::vector<GridPos>&, ScreenWriter& writer,
                         std::string& out) {
  const auto& copies = host.PictureCopies();
  if (copies == lastCopies_) return;  // the same pictures copied again: nothing to do

  std::vector<Placement> wanted;
  wanted.reserve(copies.size());
  std::vector<int> zOf(copies.size(), kLowestZ - 1);
  for (size_t i = 0; i < copies.size(); ++i) {
    const ConsoleHost::PictureCopy& copy = copies[i];
    // Only a copy absent from the last list has its bitmap hashed again.
    const bool seenBefore =
        std::find(lastCopies_.begin(), lastCopies_.end(), copy) != lastCopies_.end();
    const Image& image = EnsureImage(*copy.bitmap, !seenBefore, out);

    Placement p;
    p.bitmap = copy.bitmap;
    p.x = copy.x;
    p.y = copy.y;
    p.imageId = image.id;
    p.cropX = ToTerminalPixels(copy.sourceX, traits_.cellWidth, console::kCellWidth);
    p.cropY = ToTerminalPixels(copy.sourceY, traits_.cellHeight, console::kCellHeight);
    // Both edges are converted and then subtracted, so that crops side by side in the source share
    // the same converted edge, with no gap from rounding.
    p.cropW =
        std::min(ToTerminalPixels(copy.sourceX + copy.w, traits_.cellWidth, console::kCellWidth),
                 image.width) -
        p.cropX;
    p.cropH =
        std::min(ToTerminalPixels(copy.sourceY + copy.h, traits_.cellHeight, console::kCellHeight),
                 image.height) -
        p.cropY;
    // A skipped copy is not in `wanted`, so a placement it had is deleted below; its zOf entry
    // stays under kLowestZ and lifts nothing.
    if (p.cropW <= 0 || p.cropH <= 0) continue;

    // Above every earlier copy it overlaps; otherwise where it was, so that nothing moves.
    int floor = kLowestZ - 1;
    for (size_t j = 0; j < i; ++j)
      if (Overlap(copies[j], copy)) floor = std::max(floor, zOf[j]);
    auto old = std::find_if(shown_.begin(), shown_.end(), [&](const Placement& s) {
      return s.bitmap == p.bitmap && s.x == p.x && s.y == p.y;
    });
    p.placementId = old != shown_.end() ? old->placementId : nextPlacementId_++;
    // If B overlaps A and C overlaps B, all new, they get 0, 1 and 2. An old placement at 5 over a
    // floor of 1 stays at 5.
    p.z = old != shown_.end() && old->z > floor ? old->z : floor + 1;
    if (old == shown_.end() || !old->SameShape(p)) Place(p, writer, out);
    zOf[i] = p.z;
    wanted.push_back(p);
  }
  for (const Placement& s : shown_) {
    // The image id counts too: a bitmap with new content keeps its placement id under a new image
    // id, and the old pair must still go.
    const bool kept = std::any_of(wanted.begin(), wanted.end(), [&](const Placement& w) {
      return w.placementId == s.placementId && w.imageId == s.imageId;
    });
    if (!kept) Delete(s, out);
  }
  shown_ = std::move(wanted);
  lastCopies_ = copies;
}

}  // namespace terminal
