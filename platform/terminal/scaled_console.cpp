/*
 * Renders the damaged console cells into an unscaled frame, scales that tile by tile to the
 * terminal and sends the tiles whose pixels differ from those shown. Paint drives it: Layout sets
 * the picture's size and the tile grid, the frame is refreshed, damage becomes dirty flags, and
 * SendTile scales, compares and encodes the flagged tiles. Reset and Uncover forget what tiles
 * show and flag them, so the next Paint sends them again. ToConsole and ToTerminal rely on the
 * size from the latest Layout, so they follow the last Paint.
 */
#include "platform/terminal/scaled_console.h"

#include <zlib.h>

#include <algorithm>

#include "platform/raster/render.h"
#include "platform/terminal/kitty_painter.h"
#include "platform/terminal/pixel_scale.h"
#include "platform/terminal/sixel_encoder.h"

namespace terminal {

using console::ConsoleHost;
using console::kCellHeight;
using console::kCellWidth;

namespace {

// A tile's size in terminal cells: small enough that a clock tick sends a few kilobytes, large
// enough that a whole frame is not thousands of images.
constexpr int kTileColumns = 8;
constexpr int kTileRows = 4;
// Tiles' kitty images, apart from the pictures' own ids.
constexpr int kFirstImageId = 1000000;
// The kitty protocol's limit for the base64 data in one escape sequence; a multiple of 4, so no
// base64 group is split between two.
constexpr size_t kChunk = 4096;

uint64_t Hash(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash | 1;  // never 0, which means nothing shown
}

}  // namespace

// The capital A frees the image data along with the placements, and q=2 keeps the terminal from
// sending replies that would arrive as input.
std::string ScaledConsole::Farewell() { return "\x1B_Ga=d,d=A,q=2\x1B\\"; }

void ScaledConsole::Reset() {
  // Flagging alone would not do: SendTile skips a tile whose hash still matches.
  for (Tile& t : tiles_) t = Tile{};
  std::fill(dirty_.begin(), dirty_.end(), 1);
}

void ScaledConsole::Layout(const ConsoleHost& host, int termColumns, int termRows) {
  // With the sizes unchanged the tiles keep their hashes, which is what lets later paints skip
  // them.
  if (host.Width() == consoleColumns_ && host.Height() == consoleRows_ &&
      termColumns == termColumns_ && termRows == termRows_)
    return;
  consoleColumns_ = host.Width();
  consoleRows_ = host.Height();
  termColumns_ = termColumns;
  termRows_ = termRows;
  // A sixel touching the last row scrolls the screen: that row stays out.
  const int rows = traits_.pictures == PictureMode::Sixel ? std::max(termRows - 1, 1) : termRows;
  const long long availW = static_cast<long long>(termColumns) * traits_.cellWidth;
  const long long availH = static_cast<long long>(rows) * traits_.cellHeight;
  const long long consoleW = static_cast<long long>(consoleColumns_) * kCellWidth;
  const long long consoleH = static_cast<long long>(consoleRows_) * kCellHeight;
  // The larger scale that fits both ways, the shape kept.
  if (availW * consoleH <= availH * consoleW) {
    // A console of 80 x 25 cells is 640 x 400 pixels. On a kitty terminal of 60 x 20 cells of 10 x
    // 20 pixels, 600 x 400 are available: 600 * 400 <= 400 * 640, so the width decides and the
    // picture becomes 600 x 375.
    width_ = static_cast<int>(availW);
    height_ = static_cast<int>(availW * consoleH / consoleW);
  } else {
    height_ = static_cast<int>(availH);
    width_ = static_cast<int>(availH * consoleW / consoleH);
  }
  width_ = std::max(width_, 1);
  height_ = std::max(height_, 1);
  const int tileW = kTileColumns * traits_.cellWidth, tileH = kTileRows * traits_.cellHeight;
  // Rounded up, so the last column and row may be partial: 600 x 375 with tiles of 80 x 80 gives 8
  // x 5 tiles.
  tileColumns_ = (width_ + tileW - 1) / tileW;
  tileRows_ = (height_ + tileH - 1) / tileH;
  tiles_.assign(static_cast<size_t>(tileColumns_) * tileRows_, Tile{});
  dirty_.assign(tiles_.size(), 1);
  // An empty frame no longer matches the host's pixel size, so Paint renders the whole console
  // again.
  frame_ = console::Bitmap{};
}

GridPos ScaledConsole::ToConsole(int x, int y) const {
  // Before the first layout there is no scale, and the coordinates pass through unchanged.
  if (width_ <= 0 || height_ <= 0) return {x, y};
  // The middle of the terminal cell, in console pixels.
  const long long px =
      (2LL * x + 1) * traits_.cellWidth * consoleColumns_ * kCellWidth / (2LL * width_);
  const long long py =
      (2LL * y + 1) * traits_.cellHeight * consoleRows_ * kCellHeight / (2LL * height_);
  // With the 600 pixel wide picture of 80 columns, terminal column 59 has its middle at console
  // pixel 634, which is column 79. The cap keeps far-off cells within 16 signed bits.
  return {static_cast<int>(std::min<long long>(px / kCellWidth, 32767)),
          static_cast<int>(std::min<long long>(py / kCellHeight, 32767))};
}

GridPos ScaledConsole::ToTerminal(int x, int y) const {
  if (consoleColumns_ <= 0 || consoleRows_ <= 0) return {x, y};
  // The middle of the console cell, in terminal pixels.
  const long long px = (2LL * x + 1) * kCellWidth * width_ / (2LL * consoleColumns_ * kCellWidth);
  const long long py = (2LL * y + 1) * kCellHeight * height_ / (2LL * consoleRows_ * kCellHeight);
  return {static_cast<int>(px / traits_.cellWidth), static_cast<int>(py / traits_.cellHeight)};
}

void ScaledConsole::Uncover(const CellRect& cells, std::string& out) {
  const int tileW = kTileColumns, tileH = kTileRows;
  // The last cell is y + h - 1, so a box 4 rows high from row 4 touches tile row 1 alone. The grid
  // limits matter because a box may reach past the picture.
  for (int ty = cells.y / tileH; ty <= (cells.y + cells.h - 1) / tileH && ty < tileRows_; ++ty)
    for (int tx = cells.x / tileW; tx <= (cells.x + cells.w - 1) / tileW && tx < tileColumns_;
         ++tx) {
      Tile& tile = tiles_[static_cast<size_t>(ty) * tileColumns_ + tx];
      if (traits_.pictures == PictureMode::Kitty && tile.imageId)
        out += "\x1B_Ga=d,d=I,i=" + std::to_string(tile.imageId) + ",q=2\x1B\\";
      // The whole tile counts as gone even if the box covers one cell of it; without its hash it
      // is sent again though its pixels are the same.
      tile = Tile{};
      dirty_[static_cast<size_t>(ty) * tileColumns_ + tx] = 1;
    }
}

void ScaledConsole::SendTile(int index, std::string& out, ScreenWriter& writer) {
  const int tx = index % tileColumns_, ty = index / tileColumns_;
  const int x0 = tx * kTileColumns * traits_.cellWidth, y0 = ty * kTileRows * traits_.cellHeight;
  // Tiles at the right and bottom edges are cut to the picture: at width 600 the tile starting at
  // 560 is 40 pixels wide, not 80.
  const int w = std::min(kTileColumns * traits_.cellWidth, width_ - x0);
  const int h = std::min(kTileRows * traits_.cellHeight, height_ - y0);
  if (w <= 0 || h <= 0) return;
  // Scaled as a part of the whole picture, not as an image of its own, so neighbouring tiles meet
  // without a seam.
  const std::vector<uint8_t> rgb =
      ScaleAreaPart(frame_.rgb.data(), frame_.width, frame_.height,
                    static_cast<size_t>(frame_.width) * 3, 3, width_, height_, x0, y0, w, h);
  const uint64_t hash = Hash(rgb);
  Tile& tile = tiles_[static_cast<size_t>(index)];
  // Damage that leaves the scaled pixels as they were sends nothing, not even a cursor move.
  if (tile.hash == hash) return;
  writer.MoveTo(tx * kTileColumns, ty * kTileRows, out);
  if (traits_.pictures == PictureMode::Sixel) {
    const std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 1);
    out += EncodeSixel(rgb.data(), mask.data(), w, h, traits_.colourRegisters);
    // Where the cursor ends up after a sixel depends on the terminal. The kitty branch needs no
    // such call, since C=1 leaves the cursor in place.
    writer.ForgetCursorPosition();
  } else {
    // The new tile goes over the old one before that is taken away: no flicker.
    const int id = kFirstImageId + nextImageId_;
    // Ids run from 1000000 to 1999999 and then start over, so a tile's new image does not replace
    // the old one under the same id.
    nextImageId_ = (nextImageId_ + 1) % 1000000;
    uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<uint8_t> packed(packedSize);
    // If compression fails the raw pixels go out instead, and the o=z key must then be left out.
    const bool zipped = compress2(packed.data(), &packedSize, rgb.data(),
                                  static_cast<uLong>(rgb.size()), 6) == Z_OK;
    const std::string data =
        zipped ? Base64(packed.data(), packedSize) : Base64(rgb.data(), rgb.size());
    // Only the first piece carries the image's keys; m=1 announces more and m=0 ends it. 10000
    // bytes of base64 go as 4096, 4096 and 1808.
    for (size_t at = 0; at < data.size(); at += kChunk) {
      const bool more = at + kChunk < data.size();
      out += "\x1B_G";
      if (at == 0)
        out += "a=T,f=24,s=" + std::to_string(w) + ",v=" + std::to_string(h) +
               ",i=" + std::to_string(id) + ",p=1,z=0,C=1" + (zipped ? ",o=z" : "") + ",q=2,";
      out += more ? "m=1;" : "m=0;";
      out.append(data, at, kChunk);
      out += "\x1B\\";
    }
    if (tile.imageId) out += "\x1B_Ga=d,d=I,i=" + std::to_string(tile.imageId) + ",q=2\x1B\\";
    tile.imageId = id;
  }
  tile.hash = hash;
}

void ScaledConsole::Paint(const ConsoleHost& host, const console::Damage& damage, int termColumns,
                          int termRows, ScreenWriter& writer, std::string& out) {
  Layout(host, termColumns, termRows);
  const bool fresh = frame_.width != host.PixelWidth() || frame_.height != host.PixelHeight();
  // Damage of another size than the host's grid cannot be indexed by its cells, so it counts as
  // full.
  const bool all = fresh || damage.full ||
                   damage.cells.size() != static_cast<size_t>(host.Width()) * host.Height();
  // The window's own drawing of the damaged cells, row by row in runs.
  if (all) {
    raster::RenderCells(host, frame_, 0, 0, host.Width(), host.Height());
  } else {
    for (int y = 0; y < host.Height(); ++y)
      for (int x = 0; x < host.Width();) {
        if (!damage.cells[static_cast<size_t>(y) * host.Width() + x]) {
          ++x;
          continue;
        }
        int end = x;
        while (end < host.Width() && damage.cells[static_cast<size_t>(y) * host.Width() + end])
          ++end;
        raster::RenderCells(host, frame_, x, y, end, y + 1);
        // The tiles whose pixels read these cells' pixels.
        const int px0 =
            static_cast<int>(static_cast<long long>(x) * kCellWidth * width_ / frame_.width);
        const int px1 = static_cast<int>(
            (static_cast<long long>(end) * kCellWidth * width_ + frame_.width - 1) / frame_.width);
        const int py0 =
            static_cast<int>(static_cast<long long>(y) * kCellHeight * height_ / frame_.height);
        const int py1 = static_cast<int>(
            (static_cast<long long>(y + 1) * kCellHeight * height_ + frame_.height - 1) /
            frame_.height);
        const int tileW = kTileColumns * traits_.cellWidth, tileH = kTileRows * traits_.cellHeight;
        // Widened by a pixel on either side, as an averaged pixel may straddle the edge of the
        // run, then held inside the picture. Pixels 74 to 90 with tiles 80 wide flag tile columns
        // 0 and 1.
        for (int ty = std::max(py0 - 1, 0) / tileH; ty <= std::min(py1, height_ - 1) / tileH; ++ty)
          for (int tx = std::max(px0 - 1, 0) / tileW; tx <= std::min(px1, width_ - 1) / tileW; ++tx)
            if (tx < tileColumns_ && ty < tileRows_)
              dirty_[static_cast<size_t>(ty) * tileColumns_ + tx] = 1;
        x = end;
      }
  }
  if (all) std::fill(dirty_.begin(), dirty_.end(), 1);
  for (size_t i = 0; i < tiles_.size(); ++i) {
    if (!dirty_[i]) continue;
    // The flag only says that the tile may have changed; the hash in SendTile decides whether it
    // is sent.
    dirty_[i] = 0;
    SendTile(static_cast<int>(i), out, writer);
  }
}

}  // namespace terminal
