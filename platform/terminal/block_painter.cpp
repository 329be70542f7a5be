#include "platform/terminal/block_painter.h"

#include <chafa.h>

#include "platform/console/cp949.h"
#include "platform/terminal/sixel_painter.h"

namespace terminal {

using console::ConsoleHost;

BlockPainter::BlockPainter(const TerminalTraits& traits) : traits_(traits), symbols_(chafa_symbol_map_new()) {
  const int tags = traits.ambiguous == AmbiguousWidth::Narrow
                       ? CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD
                       : CHAFA_SYMBOL_TAG_SPACE;
  chafa_symbol_map_add_by_tags(symbols_, static_cast<ChafaSymbolTags>(tags));
  chafa_symbol_map_remove_by_tags(symbols_, CHAFA_SYMBOL_TAG_WIDE);
}

BlockPainter::~BlockPainter() { chafa_symbol_map_unref(symbols_); }

void BlockPainter::Paint(const ConsoleHost& host, const std::vector<GridPos>& cells, ScreenWriter& writer,
                         std::string& out) {
  for (const CellRect& rect : GroupCells(cells)) {
    const CellRectPixels pixels = RectPixels(host, rect, console::kCellWidth, console::kCellHeight);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, rect.w, rect.h);
    chafa_canvas_config_set_cell_geometry(config, console::kCellWidth, console::kCellHeight);
    chafa_canvas_config_set_canvas_mode(config, traits_.trueColour ? CHAFA_CANVAS_MODE_TRUECOLOR : CHAFA_CANVAS_MODE_INDEXED_240);
    chafa_canvas_config_set_symbol_map(config, symbols_);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, pixels.rgb.data(), pixels.width, pixels.height, pixels.width * 3);

    std::string lastColours;
    for (int y = 0; y < rect.h; ++y) {
      writer.MoveTo(rect.x, rect.y + y, out);
      for (int x = 0; x < rect.w; ++x) {
        char32_t symbol = chafa_canvas_get_char_at(canvas, x, y);
        if (symbol < 0x20 || (symbol >= 0x7F && symbol < 0xA0) || IsWide(symbol)) symbol = U' ';
        std::string colours;
        if (traits_.trueColour) {
          gint fg = 0, bg = 0;
          chafa_canvas_get_colors_at(canvas, x, y, &fg, &bg);
          auto rgb = [](gint c) {
            return std::to_string(c >> 16 & 255) + ";" + std::to_string(c >> 8 & 255) + ";" + std::to_string(c & 255);
          };
          colours = "\x1B[38;2;" + rgb(fg) + ";48;2;" + rgb(bg) + "m";
        } else {
          gint fg = 0, bg = 0;
          chafa_canvas_get_raw_colors_at(canvas, x, y, &fg, &bg);
          colours = "\x1B[38;5;" + std::to_string(fg < 0 ? 0 : fg) + ";48;5;" + std::to_string(bg < 0 ? 0 : bg) + "m";
        }
        if (colours != lastColours) out += colours;
        lastColours = std::move(colours);
        cp949::AppendUtf8(out, symbol);
        writer.NoteWritten(1);
      }
    }
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    writer.ForgetColours();
  }
}

}  // namespace terminal
