#include "platform/terminal/block_painter.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/terminal/sixel_painter.h"

namespace terminal {

using console::ConsoleHost;

namespace {

// The 256-colour palette's entries 16 to 255: a 6 x 6 x 6 colour cube and 24 greys. Entries 0 to
// 15 are left out: each terminal's theme sets them differently.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

void PaletteRgb(int index, int rgb[3]) {
  if (index >= 232) {
    rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (index - 232);
    return;
  }
  const int i = index - 16;
  rgb[0] = kCubeLevels[i / 36];
  rgb[1] = kCubeLevels[i / 6 % 6];
  rgb[2] = kCubeLevels[i % 6];
}

// Colours in CIELAB, where distance follows what the eye sees.
struct Lab {
  double l, a, b;
};

Lab ToLab(int r, int g, int b) {
  auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double lr = linear(r), lg = linear(g), lb = linear(b);
  const double x = (0.4124 * lr + 0.3576 * lg + 0.1805 * lb) / 0.95047;
  const double y = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
  const double z = (0.0193 * lr + 0.1192 * lg + 0.9505 * lb) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The palette is sparse in the dark colours, and the nearest entry by plain distance is often of
// another hue (a dark gold's is a dull pink): a palette colour keeps the hue first, so lightness
// counts a quarter as much.
double Distance(const Lab& p, const Lab& q) {
  return (p.l - q.l) * (p.l - q.l) / 4 + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

// The entry of the palette (16 to 255) nearest to a colour.
int NearestPaletteColour(uint8_t r, uint8_t g, uint8_t b) {
  static const std::vector<Lab> palette = [] {
    std::vector<Lab> labs;
    for (int index = 16; index < 256; ++index) {
      int rgb[3];
      PaletteRgb(index, rgb);
      labs.push_back(ToLab(rgb[0], rgb[1], rgb[2]));
    }
    return labs;
  }();
  const Lab wanted = ToLab(r, g, b);
  size_t best = 0;
  for (size_t i = 1; i < palette.size(); ++i)
    if (Distance(wanted, palette[i]) < Distance(wanted, palette[best])) best = i;
  return 16 + static_cast<int>(best);
}

}  // namespace

// Different sizes of area kept at most; beyond that the kept canvases go.
constexpr size_t kKeptCanvases = 32;

BlockPainter::BlockPainter(const TerminalTraits& traits)
    : traits_(traits), symbols_(chafa_symbol_map_new()), config_(chafa_canvas_config_new()) {
  chafa_set_n_threads(1);
  int tags = CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_QUAD;
  if (traits.ambiguous == AmbiguousWidth::Narrow)
    tags |= CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF;
  if (traits.sextants) tags |= CHAFA_SYMBOL_TAG_SEXTANT;
  chafa_symbol_map_add_by_tags(symbols_, static_cast<ChafaSymbolTags>(tags));
  chafa_symbol_map_remove_by_tags(symbols_, CHAFA_SYMBOL_TAG_WIDE);
  if (traits.ambiguous == AmbiguousWidth::Wide)
    chafa_symbol_map_remove_by_tags(symbols_, CHAFA_SYMBOL_TAG_AMBIGUOUS);
  chafa_canvas_config_set_cell_geometry(config_, console::kCellWidth, console::kCellHeight);
  // Symbols and colours are chosen in true colour; for a terminal of 256 colours each colour is
  // then given the palette entry nearest in hue. Left to choose among the palette itself, chafa
  // gives the pictures' dark golds entries of another hue: pink and grey specks.
  chafa_canvas_config_set_canvas_mode(config_, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_symbol_map(config_, symbols_);
}

BlockPainter::~BlockPainter() {
  for (auto& [size, canvas] : canvases_) chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config_);
  chafa_symbol_map_unref(symbols_);
}

ChafaCanvas* BlockPainter::CanvasFor(int columns, int rows) {
  const auto found = canvases_.find({columns, rows});
  if (found != canvases_.end()) return found->second;
  if (canvases_.size() >= kKeptCanvases) {
    for (auto& [size, canvas] : canvases_) chafa_canvas_unref(canvas);
    canvases_.clear();
  }
  chafa_canvas_config_set_geometry(config_, columns, rows);
  return canvases_[{columns, rows}] = chafa_canvas_new(config_);
}

void BlockPainter::Paint(const ConsoleHost& host, const std::vector<GridPos>& cells,
                         ScreenWriter& writer, std::string& out) {
  for (const CellRect& rect : GroupCells(cells)) {
    const CellRectPixels pixels = RectPixels(host, rect, console::kCellWidth, console::kCellHeight);
    ChafaCanvas* canvas = CanvasFor(rect.w, rect.h);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, pixels.rgb.data(), pixels.width,
                                 pixels.height, pixels.width * 3);

    std::string lastColours;
    for (int y = 0; y < rect.h; ++y) {
      writer.MoveTo(rect.x, rect.y + y, out);
      for (int x = 0; x < rect.w; ++x) {
        char32_t symbol = chafa_canvas_get_char_at(canvas, x, y);
        if (symbol < 0x20 || (symbol >= 0x7F && symbol < 0xA0) || IsWide(symbol)) symbol = U' ';
        gint fg = 0, bg = 0;
        chafa_canvas_get_colors_at(canvas, x, y, &fg, &bg);
        std::string colours;
        if (traits_.trueColour) {
          auto rgb = [](gint c) {
            return std::to_string(c >> 16 & 255) + ";" + std::to_string(c >> 8 & 255) + ";" +
                   std::to_string(c & 255);
          };
          colours = "\x1B[38;2;" + rgb(fg) + ";48;2;" + rgb(bg) + "m";
        } else {
          auto index = [&](gint c) {
            auto [entry, added] = nearest_.try_emplace(static_cast<uint32_t>(c) & 0xFFFFFF, 0);
            if (added)
              entry->second =
                  NearestPaletteColour(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                       static_cast<uint8_t>(c));
            return std::to_string(entry->second);
          };
          colours = "\x1B[38;5;" + index(fg) + ";48;5;" + index(bg) + "m";
        }
        if (colours != lastColours) out += colours;
        lastColours = std::move(colours);
        cp949::AppendUtf8(out, symbol);
        writer.NoteWritten(1);
      }
    }
    writer.ForgetColours(lastColours.ends_with(std::string(";") + writer.BlackBackground() + "m"));
  }
}

std::unique_ptr<PicturePainter> CreateBlockPainter(const TerminalTraits& traits) {
  return std::make_unique<BlockPainter>(traits);
}

bool BlockPainterAvailable() { return true; }

}  // namespace terminal
