#include "platform/terminal/sixel_encoder.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/console/zeroed_memory.h"

namespace terminal {

namespace {

// Colours are counted in 5 bits a channel: 32768 bins.
constexpr int kBins = 32 * 32 * 32;

// A table of zeros that costs nothing until written: it comes from the system as pages not yet
// touched (never from a heap that would zero it by writing it whole), and a picture of a few
// hundred colours touches only a few of them.
template <typename T>
class ZeroTable {
 public:
  explicit ZeroTable(size_t n)
      : data_(reinterpret_cast<T*>(console::AllocateZeroed(n * sizeof(T)))), size_(n * sizeof(T)) {}
  ~ZeroTable() {
    if (data_) console::FreeZeroed(reinterpret_cast<uint8_t*>(data_), size_);
  }
  ZeroTable(ZeroTable&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(other.size_) {}
  ZeroTable(const ZeroTable&) = delete;
  ZeroTable& operator=(const ZeroTable&) = delete;
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

 private:
  T* data_;
  size_t size_;
};
using Histogram = ZeroTable<uint32_t>;
// Keeps the top five bits of each channel: (255, 128, 8) becomes 31, 16, 1 and so bin 31744 + 512
// + 1 = 32257.
int BinOf(const uint8_t* p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); }
int Channel(int bin, int c) { return (bin >> (10 - 5 * c)) & 31; }

struct Box {
  std::vector<int> bins;
  uint64_t count = 0;
  int longest = 0;  // channel with the widest range
  int range = 0;
  // Must run again whenever `bins` changes, as the split relies on `count`, `range` and `longest`.
  // Starting `range` at -1 lets a single bin, whose range is 0, still set `longest`; an empty box
  // keeps -1. On a tie the earlier channel wins.
  void Measure(const Histogram& histogram) {
    std::array<int, 3> lo{31, 31, 31}, hi{0, 0, 0};
    count = 0;
    for (int b : bins) {
      count += histogram[static_cast<size_t>(b)];
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], Channel(b, c));
        hi[c] = std::max(hi[c], Channel(b, c));
      }
    }
    range = -1;
    for (int c = 0; c < 3; ++c)
      if (hi[c] - lo[c] > range) {
        range = hi[c] - lo[c];
        longest = c;
      }
  }
};

struct Palette {
  std::vector<std::array<int, 3>> colours;  // 0-255
  ZeroTable<int16_t> indexOfBin{kBins};
};

// `usedBins`: the bins whose count is not zero.
Palette MedianCut(const Histogram& histogram, const ZeroTable<std::array<uint64_t, 3>>& sums,
                  std::vector<int> usedBins, int most) {
  std::vector<Box> boxes(1);
  boxes[0].bins = std::move(usedBins);
  boxes[0].Measure(histogram);
  while (static_cast<int>(boxes.size()) < most) {
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
      return a.range * (a.bins.size() > 1) < b.range * (b.bins.size() > 1);
    });
    if (widest->bins.size() < 2 || widest->range == 0) break;
    const int c = widest->longest;
    std::sort(widest->bins.begin(), widest->bins.end(),
              [c](int a, int b) { return Channel(a, c) < Channel(b, c); });
    // Cuts where the pixels, not the bins, are about halved. Counts 5, 1, 1, 1 give target 4,
    // reached after the first bin, so the split is 1 and 3 bins. With 1, 1, 6 the loop bound stops
    // at cut 2, which leaves the upper box its one bin.
    uint64_t half = 0, target = widest->count / 2;
    size_t cut = 1;
    for (; cut < widest->bins.size() - 1; ++cut) {
      half += histogram[static_cast<size_t>(widest->bins[cut - 1])];
      if (half >= target) break;
    }
    Box upper;
    upper.bins.assign(widest->bins.begin() + static_cast<long>(cut), widest->bins.end());
    widest->bins.resize(cut);
    widest->Measure(histogram);
    upper.Measure(histogram);
    // Comes last because growing the vector may invalidate `widest`.
    boxes.push_back(std::move(upper));
  }
  Palette palette;
  for (size_t i = 0; i < boxes.size(); ++i) {
    std::array<uint64_t, 3> total{};
    uint64_t n = 0;
    for (int b : boxes[i].bins) {
      for (int c = 0; c < 3; ++c) total[c] += sums[static_cast<size_t>(b)][c];
      n += histogram[static_cast<size_t>(b)];
      palette.indexOfBin[static_cast<size_t>(b)] = static_cast<int16_t>(i);
    }
    std::array<int, 3> colour{};
    // The mean of the original 8-bit values, not of the bins. `n` is zero only when no pixel is
    // drawn; the palette is then a single black entry.
    for (int c = 0; c < 3; ++c) colour[c] = n ? static_cast<int>(total[c] / n) : 0;
    palette.colours.push_back(colour);
  }
  return palette;
}

void AppendRun(std::string& out, char sixel, int run) {
  // "!4" plus the sixel takes three characters, so a repeat first saves space at a run of four.
  if (run >= 4) {
    out += '!';
    out += std::to_string(run);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(run), sixel);
  }
}

// The palette of the pixels that `mask` keeps: their colours binned, then cut to `colours`.
Palette PaletteOf(const uint8_t* rgb, const uint8_t* mask, size_t pixels, int colours) {
  Histogram histogram(kBins);
  ZeroTable<std::array<uint64_t, 3>> sums(kBins);
  std::vector<int> usedBins;
  for (size_t i = 0; i < pixels; ++i) {
    if (!mask[i]) continue;
    const int bin = BinOf(rgb + i * 3);
    if (histogram[static_cast<size_t>(bin)]++ == 0) usedBins.push_back(bin);
    for (int c = 0; c < 3; ++c) sums[static_cast<size_t>(bin)][c] += rgb[i * 3 + c];
  }
  std::sort(usedBins.begin(), usedBins.end());
  return MedianCut(histogram, sums, std::move(usedBins), colours);
}

// The colour registers, in percent as sixel takes them.
void AppendPalette(std::string& out, const Palette& palette) {
  for (size_t i = 0; i < palette.colours.size(); ++i) {
    out += '#';
    out += std::to_string(i);
    out += ";2";
    for (int c = 0; c < 3; ++c) {
      out += ';';
      out += std::to_string((palette.colours[i][c] * 100 + 127) / 255);
    }
  }
}

// One colour's sixels across a band, run-length coded; trailing empty sixels need not be sent.
void AppendColourBand(std::string& out, int16_t colour, const uint8_t* bandBits, int w) {
  int end = w;
  while (end > 0 && bandBits[end - 1] == 0) --end;
  out += '#' + std::to_string(colour);
  for (int x = 0; x < end;) {
    int run = 1;
    while (x + run < end && bandBits[x + run] == bandBits[x]) ++run;
    AppendRun(out, static_cast<char>('?' + bandBits[x]), run);
    x += run;
  }
}

// The pixels, each band of six rows in one pass: the sixel bits of every colour used in it, row
// by row. `index` holds each pixel's register, -1 where nothing is drawn.
void AppendBands(std::string& out, const std::vector<int16_t>& index, int w, int h,
                 size_t colours) {
  const size_t width = static_cast<size_t>(w);
  std::vector<uint8_t> bits(colours * width);  // colour by colour
  std::vector<char> used(colours, 0);
  std::vector<int16_t> usedColours;
  for (int top = 0; top < h; top += 6) {
    usedColours.clear();
    for (int r = 0; r < 6 && top + r < h; ++r) {
      const int16_t* row = &index[static_cast<size_t>(top + r) * width];
      for (size_t x = 0; x < width; ++x) {
        const int16_t k = row[x];
        if (k < 0) continue;
        uint8_t* colourBits = &bits[static_cast<size_t>(k) * width];
        if (!used[static_cast<size_t>(k)]) {
          used[static_cast<size_t>(k)] = 1;
          usedColours.push_back(k);
          std::fill(colourBits, colourBits + width, 0);
        }
        colourBits[x] |= static_cast<uint8_t>(1 << r);
      }
    }
    std::sort(usedColours.begin(), usedColours.end());
    bool first = true;
    for (const int16_t k : usedColours) {
      used[static_cast<size_t>(k)] = 0;
      if (!first) out += '$';
      first = false;
      AppendColourBand(out, k, &bits[static_cast<size_t>(k) * width], w);
    }
    if (top + 6 < h) out += '-';
  }
}

}  // namespace

std::string EncodeSixel(const uint8_t* rgb, const uint8_t* mask, int w, int h, int colours) {
  const size_t pixels = static_cast<size_t>(w) * h;
  const Palette palette = PaletteOf(rgb, mask, pixels, std::clamp(colours, 2, 256));
  std::vector<int16_t> index(pixels, -1);
  for (size_t i = 0; i < pixels; ++i)
    if (mask[i]) index[i] = palette.indexOfBin[static_cast<size_t>(BinOf(rgb + i * 3))];

  std::string out = "\x1BP0;1;0q\"1;1;" + std::to_string(w) + ";" + std::to_string(h);
  AppendPalette(out, palette);
  AppendBands(out, index, w, h, palette.colours.size());
  out += "\x1B\\";
  return out;
}

}  // namespace terminal
