#include "platform/window/surface_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace window {
namespace {

// Colour to the surface's pixel value; the common 32-bit formats take the short way.
class PixelMapper {
 public:
  explicit PixelMapper(const SDL_PixelFormat* format)
      : format_(format),
        direct_(format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
                format->Bloss == 0) {}
  Uint32 operator()(const uint8_t* rgb) const {
    if (direct_) {
      // Zero loss means a channel keeps its full 8 bits, so a shift alone places it. Amask makes
      // the pixel opaque where the format has alpha.
      return (Uint32{rgb[0]} << format_->Rshift) | (Uint32{rgb[1]} << format_->Gshift) |
             (Uint32{rgb[2]} << format_->Bshift) | format_->Amask;
    }
    return SDL_MapRGB(format_, rgb[0], rgb[1], rgb[2]);
  }

 private:
  // Borrowed from the surface, which must outlive the mapper.
  const SDL_PixelFormat* format_;
  bool direct_;
};

// Writes `count` pixel values to a surface row (little-endian bytes for narrow formats).
void StoreRow(SDL_Surface* surface, int x, int y, const Uint32* values, int count) {
  const int bpp = surface->format->BytesPerPixel;
  auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
              static_cast<size_t>(x) * bpp;
  if (bpp == 4) {
    std::memcpy(row, values, static_cast<size_t>(count) * 4);
    return;
  }
  // The values lie 4 bytes apart but the surface's pixels only bpp, so each is copied by itself,
  // low bytes first.
  for (int i = 0; i < count; ++i)
    std::memcpy(row + static_cast<size_t>(i) * bpp, &values[i], static_cast<size_t>(bpp));
}

// Holds the surface's lock for one scope, so leaving it by any path unlocks. The pointer stays
// null when SDL needs no lock, and the destructor then does nothing.
class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface* s) : surface_(SDL_MUSTLOCK(s) ? s : nullptr) {
    if (surface_) SDL_LockSurface(surface_);
  }
  ~SurfaceLock() {
    if (surface_) SDL_UnlockSurface(surface_);
  }

 private:
  SDL_Surface* surface_;
};

// The frame pixels that one window pixel covers along one axis, each with the share of the
// window pixel it covers. Window pixel p covers frame [p * frame / shown, (p + 1) * frame / shown).
struct Tap {
  int index;
  float weight;
};
// The weights for one window pixel inside the frame add up to 1. With frame 3 and shown 2, pixel 0
// spans units 0 to 3: frame pixel 0 covers 2 of them (weight 2/3) and frame pixel 1 covers 1
// (weight 1/3). `taps` is cleared first, so a caller can reuse it.
void CoverTaps(int p, int frame, int shown, std::vector<Tap>& taps) {
  taps.clear();
  // In units of 1 / shown frame pixels: frame pixel j spans [j * shown, (j + 1) * shown).
  const int64_t from = int64_t{p} * frame;
  const int64_t to = from + frame;
  for (int64_t j = from / shown; j * shown < to && j < frame; ++j) {
    const int64_t covered = std::min(to, (j + 1) * shown) - std::max(from, j * shown);
    taps.push_back({static_cast<int>(j), static_cast<float>(covered) / static_cast<float>(frame)});
  }
}

// A frame pixel's colour as one number, and the mark of a frame column whose pixels under a
// window row differ.
constexpr uint32_t kMixedColour = 0xFFFFFFFFu;
uint32_t Packed(const uint8_t* rgb) {
  return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

// For each frame column from `first` on, its one colour over `rows`, or kMixedColour.
void ColumnColours(const console::Bitmap& frame, const std::vector<Tap>& rows, int first,
                   std::vector<uint32_t>& colours) {
  for (size_t i = 0; i < colours.size(); ++i) {
    const int x = first + static_cast<int>(i);
    uint32_t colour = rows.empty() ? kMixedColour : Packed(frame.Pixel(x, rows.front().index));
    for (size_t r = 1; r < rows.size() && colour != kMixedColour; ++r) {
      if (Packed(frame.Pixel(x, rows[r].index)) != colour) colour = kMixedColour;
    }
    colours[i] = colour;
  }
}

// Window pixels of `dest` from a frame shown at a fractional scale: each the average of the
// frame pixels it covers, weighted by how much of it each covers.
void PaintSmoothed(SDL_Surface* surface, const View& view, const console::Bitmap& frame,
                   SDL_Rect dest) {
  const PixelMapper map(surface->format);
  std::vector<std::vector<Tap>> columns(static_cast<size_t>(dest.w));
  int firstColumn = frame.width;
  int lastColumn = -1;
  for (int i = 0; i < dest.w; ++i) {
    CoverTaps(dest.x + i - view.offsetX, frame.width, view.shownWidth, columns[i]);
    if (columns[i].empty()) continue;
    firstColumn = std::min(firstColumn, columns[i].front().index);
    lastColumn = std::max(lastColumn, columns[i].back().index);
  }
  std::vector<uint32_t> colours(static_cast<size_t>(std::max(0, lastColumn - firstColumn + 1)));
  std::vector<Tap> rows;
  std::vector<int> coloursRows;  // the frame rows that `colours` was taken over
  std::vector<Uint32> out(static_cast<size_t>(dest.w));
  SurfaceLock lock(surface);
  for (int wy = dest.y; wy < dest.y + dest.h; ++wy) {
    CoverTaps(wy - view.offsetY, frame.height, view.shownHeight, rows);
    std::vector<int> rowIndices(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) rowIndices[r] = rows[r].index;
    if (rowIndices != coloursRows) {
      ColumnColours(frame, rows, firstColumn, colours);
      coloursRows = rowIndices;
    }
    uint32_t lastColour = kMixedColour;
    Uint32 lastValue = 0;
    for (int i = 0; i < dest.w; ++i) {
      // Where every covered frame pixel has one colour (blank cells, a picture's flat parts: most
      // of a frame) the weighted average is that colour: the weights add up to 1 within a float's
      // rounding, far from the half that would round the sum elsewhere.
      uint32_t same =
          columns[i].empty() ? kMixedColour : colours[columns[i].front().index - firstColumn];
      for (size_t c = 1; c < columns[i].size() && same != kMixedColour; ++c) {
        if (colours[columns[i][c].index - firstColumn] != same) same = kMixedColour;
      }
      if (same != kMixedColour) {
        if (same != lastColour) {
          const uint8_t rgb[3] = {static_cast<uint8_t>(same >> 16), static_cast<uint8_t>(same >> 8),
                                  static_cast<uint8_t>(same)};
          lastValue = map(rgb);
          lastColour = same;
        }
        out[i] = lastValue;
        continue;
      }
      float sum[3] = {0, 0, 0};
      for (const Tap& row : rows) {
        for (const Tap& column : columns[i]) {
          const uint8_t* pixel = frame.Pixel(column.index, row.index);
          const float w = row.weight * column.weight;
          for (int c = 0; c < 3; ++c) sum[c] += w * pixel[c];
        }
      }
      uint8_t rgb[3];
      for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
      out[i] = map(rgb);
    }
    StoreRow(surface, dest.x, wy, out.data(), dest.w);
  }
}

}  // namespace

// Start edges round down and end edges round up, so a window pixel that is only partly covered is
// included. Clamping both ends puts a rectangle wholly outside the surface on one edge, which
// gives it size 0.
SDL_Rect WindowRect(const SDL_Surface* surface, const View& view, FrameRect rect) {
  const int x0 = std::clamp(view.WindowX(rect.x), 0, surface->w);
  const int y0 = std::clamp(view.WindowY(rect.y), 0, surface->h);
  const int x1 = std::clamp(view.WindowXEnd(rect.x + rect.w), 0, surface->w);
  const int y1 = std::clamp(view.WindowYEnd(rect.y + rect.h), 0, surface->h);
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void PaintFrame(SDL_Surface* surface, const View& view, const console::Bitmap& frame,
                FrameRect area) {
  if (view.scale > 0) {
    PaintImage(surface, view, frame, area, area.x, area.y);
    return;
  }
  // Trimmed on the right and at the bottom only; an area that starts at a negative position is not
  // drawn at a fractional scale.
  area.w = std::min(area.w, frame.width - area.x);
  area.h = std::min(area.h, frame.height - area.y);
  if (area.x < 0 || area.y < 0 || area.w <= 0 || area.h <= 0) return;
  const SDL_Rect dest = WindowRect(surface, view, area);
  if (dest.w > 0 && dest.h > 0) PaintSmoothed(surface, view, frame, dest);
}

void PaintImage(SDL_Surface* surface, const View& view, const console::Bitmap& image,
                FrameRect source, int x, int y) {
  // Clip the source to the image, then the destination to the surface.
  if (source.x < 0) {
    // The target moves by as much as the source loses, so the remaining pixels keep their place:
    // source.x -2, w 10 and x 5 become source.x 0, w 8 and x 7.
    x -= source.x;
    source.w += source.x;
    source.x = 0;
  }
  if (source.y < 0) {
    y -= source.y;
    source.h += source.y;
    source.y = 0;
  }
  source.w = std::min(source.w, image.width - source.x);
  source.h = std::min(source.h, image.height - source.y);
  if (source.w <= 0 || source.h <= 0) return;
  const SDL_Rect dest = WindowRect(surface, view, FrameRect{x, y, source.w, source.h});
  if (dest.w <= 0 || dest.h <= 0) return;

  const PixelMapper map(surface->format);
  const int s = view.scale;
  const int firstColumn = view.offsetX + x * s;  // window x of the first scaled pixel, maybe < 0
  // Holds the whole scaled source row, including what the surface cuts off. StoreRow starts
  // reading at dest.x - firstColumn: with dest.x 0 and firstColumn -8, the first 8 values are
  // skipped.
  std::vector<Uint32> row(static_cast<size_t>(source.w) * s);
  SurfaceLock lock(surface);
  int preparedRow = -1;
  for (int wy = dest.y; wy < dest.y + dest.h; ++wy) {
    // Back from window row to image row: with scale 2, offsetY 10, y 3 and source.y 0, window row
    // 17 gives 7 / 2 = 3, less 3, so image row 0.
    const int sy = source.y + (wy - view.offsetY) / s - y;
    // The s window rows of one block row are alike, so the row is expanded once and stored again
    // for the others.
    if (sy != preparedRow) {
      const uint8_t* pixel = image.Pixel(source.x, sy);
      for (int i = 0; i < source.w; ++i, pixel += 3)
        std::fill_n(&row[static_cast<size_t>(i) * s], s, map(pixel));
      preparedRow = sy;
    }
    StoreRow(surface, dest.x, wy, &row[static_cast<size_t>(dest.x - firstColumn)], dest.w);
  }
}

void ClearSurface(SDL_Surface* surface) {
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
}

console::Bitmap ReadBack(SDL_Surface* surface, const View& view) {
  console::Bitmap image;
  image.width = view.frameWidth;
  image.height = view.frameHeight;
  // Starts black, so blocks beyond the surface's edge stay black when the loops below stop early.
  image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  SurfaceLock lock(surface);
  const int bpp = surface->format->BytesPerPixel;
  for (int y = 0; y < image.height; ++y) {
    // One sample per block is enough because PaintImage fills a block with one colour. At scale 0
    // every step would land on the same window pixel, hence the need for an integer scale.
    const int wy = view.offsetY + y * view.scale;
    if (wy >= surface->h) break;
    for (int x = 0; x < image.width; ++x) {
      const int wx = view.offsetX + x * view.scale;
      if (wx >= surface->w) break;
      // Zeroed because a narrow format fills only the low bpp bytes, while SDL_GetRGB takes the
      // whole value.
      Uint32 value = 0;
      std::memcpy(&value,
                  static_cast<const uint8_t*>(surface->pixels) +
                      static_cast<size_t>(wy) * surface->pitch + static_cast<size_t>(wx) * bpp,
                  static_cast<size_t>(bpp));
      uint8_t* out = image.Pixel(x, y);
      SDL_GetRGB(value, surface->format, &out[0], &out[1], &out[2]);
    }
  }
  return image;
}

}  // namespace window
