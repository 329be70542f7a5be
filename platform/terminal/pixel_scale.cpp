#include "platform/terminal/pixel_scale.h"

#include <algorithm>

namespace terminal {

namespace {

// For each new pixel along one axis: which source pixels it covers and how much of each, in
// 1/65536 of the new pixel.
struct Tap {
  int first = 0;
  std::vector<uint32_t> weights;
};

std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    // The new pixel spans [i * from / to, (i + 1) * from / to) in source pixels; in units of
    // 1 / to that is [i * from, (i + 1) * from).
    const long long start = static_cast<long long>(i) * from, end = start + from;
    Tap& tap = taps[static_cast<size_t>(i)];
    tap.first = static_cast<int>(start / to);
    const int last = static_cast<int>((end - 1) / to);
    uint32_t given = 0;
    for (int s = tap.first; s <= last; ++s) {
      const long long overlap = std::min(end, static_cast<long long>(s + 1) * to) -
                                std::max(start, static_cast<long long>(s) * to);
      const uint32_t w = static_cast<uint32_t>(overlap * 65536 / from);
      tap.weights.push_back(w);
      given += w;
    }
    tap.weights.back() += 65536 - given;  // rounding goes to the last tap: weights sum to one
  }
  return taps;
}

}  // namespace

std::vector<uint8_t> ScaleAreaPart(const uint8_t* src, int sw, int sh, size_t stride, int channels,
                                   int dw, int dh, int dx, int dy, int w, int h) {
  std::vector<uint8_t> out(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * channels);
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || w <= 0 || h <= 0 || dx < 0 || dy < 0 ||
      dx + w > dw || dy + h > dh)
    return out;
  const std::vector<Tap> across = Taps(sw, dw), down = Taps(sh, dh);
  // The source rows this part reads, each scaled across to the part's columns.
  const int firstRow = down[static_cast<size_t>(dy)].first;
  const Tap& lastTap = down[static_cast<size_t>(dy + h - 1)];
  const int endRow = lastTap.first + static_cast<int>(lastTap.weights.size());
  std::vector<uint32_t> rows(static_cast<size_t>(endRow - firstRow) * w * channels);
  for (int y = firstRow; y < endRow; ++y) {
    const uint8_t* row = src + static_cast<size_t>(y) * stride;
    uint32_t* dst = &rows[static_cast<size_t>(y - firstRow) * w * channels];
    for (int x = 0; x < w; ++x) {
      const Tap& tap = across[static_cast<size_t>(dx + x)];
      for (int c = 0; c < channels; ++c) {
        uint32_t sum = 0;
        for (size_t k = 0; k < tap.weights.size(); ++k)
          sum += tap.weights[k] * row[(tap.first + k) * channels + c];
        dst[x * channels + c] = sum;
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    const Tap& tap = down[static_cast<size_t>(dy + y)];
    for (int i = 0; i < w * channels; ++i) {
      uint64_t sum = 0;
      for (size_t k = 0; k < tap.weights.size(); ++k)
        sum += static_cast<uint64_t>(tap.weights[k]) *
               rows[(static_cast<size_t>(tap.first - firstRow) + k) * w * channels + i];
      out[static_cast<size_t>(y) * w * channels + i] =
          static_cast<uint8_t>(std::min<uint64_t>((sum + (1ull << 31)) >> 32, 255));
    }
  }
  return out;
}

std::vector<uint8_t> ScaleArea(const uint8_t* src, int sw, int sh, size_t stride, int channels,
                               int dw, int dh) {
  std::vector<uint8_t> out(static_cast<size_t>(std::max(dw, 0)) * std::max(dh, 0) * channels);
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return out;
  if (sw == dw && sh == dh) {  // the same size: the pixels as they are
    const size_t row = static_cast<size_t>(dw) * channels;
    for (int y = 0; y < dh; ++y)
      std::copy(src + static_cast<size_t>(y) * stride, src + static_cast<size_t>(y) * stride + row,
                out.begin() + static_cast<long>(y * row));
    return out;
  }
  return ScaleAreaPart(src, sw, sh, stride, channels, dw, dh, 0, 0, dw, dh);
}

}  // namespace terminal
