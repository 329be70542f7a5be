/*
 * Interprets a terminal's output stream and keeps the resulting screen in memory. Feed cuts the
 * bytes into characters and escape sequences and hands them to Put, Csi, SixelImage or
 * KittyCommand, holding an unfinished tail in pending_ for the next call. Text, colours and sixel
 * marks sit in parallel vectors with one entry per cell, while pictures are also painted into
 * pixels_, three bytes a pixel. Queries are only queued, for the owner to answer. Input the model
 * does not handle is largely gathered in `stray` and `unknown`, where it can be checked.
 */
#include "tests/support/terminal_model.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/console/cp949.h"

namespace testing_support {

namespace {

// An empty field counts as 0 and the result has at least one element: "" gives {0} and "5;;7"
// gives {5, 0, 7}. Csi relies on this when it reads p[0].
std::vector<int> Numbers(std::string_view text, char separator) {
  std::vector<int> numbers;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    numbers.push_back(std::atoi(std::string(text.substr(start, end - start)).c_str()));
    start = end + 1;
  }
  return numbers;
}

// The value of `key` in a kitty graphics command's "k=v,k=v" list; `fallback` when absent.
int KittyValue(std::string_view keys, std::string_view key, int fallback) {
  for (size_t start = 0; start < keys.size();) {
    size_t end = keys.find(',', start);
    if (end == std::string_view::npos) end = keys.size();
    const std::string_view item = keys.substr(start, end - start);
    // The key has to fill the whole left side of the item. Case matters: "x" is a crop offset and
    // "X" an offset inside the cell.
    if (item.size() > key.size() && item.starts_with(key) && item[key.size()] == '=')
      return std::atoi(std::string(item.substr(key.size() + 1)).c_str());
    start = end + 1;
  }
  return fallback;
}

// Like KittyValue, but for values that are a letter. The check for a comma or the start keeps the
// needle from matching the tail of a longer key.
char KittyAction(std::string_view keys, std::string_view key, char fallback) {
  const std::string needle = std::string(key) + "=";
  for (size_t at = keys.find(needle); at != std::string_view::npos; at = keys.find(needle, at + 1))
    if ((at == 0 || keys[at - 1] == ',') && at + needle.size() < keys.size())
      return keys[at + needle.size()];
  return fallback;
}

// Rounds up for a >= 0 and b > 0: 13 pixels in cells of 6 need (13 + 5) / 6 = 3 cells, and 0
// pixels need none.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

// 39 is the SGR code for the default foreground. 80 by 24 cells of 6 by 13 pixels make 480 * 312 *
// 3 = 449280 bytes of pixels_.
TerminalModel::TerminalModel(int columns, int rows, terminal::AmbiguousWidth ambiguous,
                             int cellWidth, int cellHeight)
    : columns_(columns),
      rows_(rows),
      ambiguous_(ambiguous),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      grid_(static_cast<size_t>(columns) * rows, " "),
      fg_(static_cast<size_t>(columns) * rows, 39),
      colours_(static_cast<size_t>(columns) * rows),
      sixelShown_(static_cast<size_t>(columns) * rows, 0),
      pixels_(static_cast<size_t>(columns) * cellWidth * rows * cellHeight * 3, 0) {}

// Blanks the screen instead of reflowing it. Stored kitty images survive and can be placed again,
// and so does a half-received sequence in pending_.
void TerminalModel::Resize(int columns, int rows, int cellWidth, int cellHeight) {
  columns_ = columns;
  rows_ = rows;
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  const size_t cells = static_cast<size_t>(columns) * rows;
  grid_.assign(cells, " ");
  fg_.assign(cells, 39);
  colours_.assign(cells, {});
  sixelShown_.assign(cells, 0);
  placements_.clear();
  pixels_.assign(static_cast<size_t>(columns) * cellWidth * rows * cellHeight * 3, 0);
  x_ = std::min(x_, columns - 1);
  y_ = std::min(y_, rows - 1);
  pendingWrap_ = false;
}

std::string TerminalModel::Row(int y) const {
  std::string row;
  for (int x = 0; x < columns_; ++x) row += At(x, y);
  return row;
}

// A cell counts as covered by a sixel mark or by a kitty placement's rectangle, whose right and
// bottom edges are exclusive. The coordinates must lie on the grid.
bool TerminalModel::PictureAt(int x, int y) const {
  if (sixelShown_[Index(x, y)]) return true;
  for (const auto& [key, r] : placements_)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

void TerminalModel::Put(char32_t c, const std::string& utf8) {
  int width = 1;
  if (terminal::IsWide(c))
    width = 2;
  else if (c >= 0x80 && ambiguous_ == terminal::AmbiguousWidth::Wide)
    width = 2;
  // A wide character is not split: at column 79 of 80, 79 + 2 exceeds 80 and it moves to the next
  // row whole. On the last row the cursor stays there and nothing scrolls.
  if (pendingWrap_ || x_ + width > columns_) {
    x_ = 0;
    y_ = std::min(y_ + 1, rows_ - 1);
    pendingWrap_ = false;
  }
  const size_t i = Index(x_, y_);
  for (int k = 0; k < width; ++k) {
    fg_[i + k] = currentFg_;
    colours_[i + k] = {foreground_, background_};
    sixelShown_[i + k] = 0;  // text replaces sixel pixels, not kitty placements
  }
  grid_[i] = utf8;
  // The empty second half lets Row join cells into plain text without a gap inside a wide
  // character.
  if (width == 2) grid_[i + 1] = "";
  x_ += width;
  // Filling the last column leaves the cursor on it; the wrap waits for the next printed
  // character, and a carriage return, backspace or CSI sequence in between cancels it.
  if (x_ >= columns_) {
    x_ = columns_ - 1;
    pendingWrap_ = true;
  }
}

// Clears a run in reading order, both ends included, not a rectangle: from (10, 2) to (79, 23)
// takes the rest of row 2 and all rows below. Erased cells take the current colours; pixels_ is
// left alone.
void TerminalModel::Erase(int fromX, int fromY, int toX, int toY) {
  for (size_t i = Index(fromX, fromY); i <= Index(toX, toY); ++i) {
    grid_[i].assign(1, ' ');
    fg_[i] = currentFg_;
    colours_[i] = {foreground_, background_};
    sixelShown_[i] = 0;
  }
}

void TerminalModel::Sgr(const std::vector<int>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    // Moves the loop's own `i` past what it consumes, so the parts of a colour are not read as
    // codes: in "38;5;196;1" it takes index 196 and the loop goes on at the 1.
    auto extended = [&](TermColour& colour) {
      if (i + 2 < p.size() && p[i + 1] == 5) {
        colour = {TermColour::Kind::Indexed, p[i + 2]};
        i += 2;
      } else if (i + 4 < p.size() && p[i + 1] == 2) {
        colour = {TermColour::Kind::Rgb, 0, static_cast<uint8_t>(p[i + 2]),
                  static_cast<uint8_t>(p[i + 3]), static_cast<uint8_t>(p[i + 4])};
        i += 4;
      }
    };
    if (v == 0) {
      currentFg_ = 39;
      foreground_ = background_ = {};
    } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
      currentFg_ = v;
      // The bright codes map to the upper eight palette entries: 34 gives 4 and 94 gives 94 - 90 +
      // 8 = 12.
      foreground_ = {TermColour::Kind::Indexed, v >= 90 ? v - 90 + 8 : v - 30};
    } else if (v == 39) {
      currentFg_ = 39;
      foreground_ = {};
    } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
      background_ = {TermColour::Kind::Indexed, v >= 100 ? v - 100 + 8 : v - 40};
    } else if (v == 49) {
      background_ = {};
    } else if (v == 38) {
      extended(foreground_);
    } else if (v == 48) {
      extended(background_);
    }
  }
}

// `params` excludes the final byte; `whole` is the complete sequence, kept for queries so that the
// answering side can compare exact bytes.
void TerminalModel::Csi(std::string_view params, char final, std::string_view whole) {
  char prefix = 0;
  if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '=')) {
    prefix = params[0];
    params.remove_prefix(1);
  }
  const std::vector<int> p = Numbers(params, ';');
  // Zero and missing both mean the default, so "H", "0;0H" and "1;1H" all go to the top left cell.
  auto arg = [&](size_t i, int fallback) { return i < p.size() && p[i] != 0 ? p[i] : fallback; };
  pendingWrap_ = false;
  // The same final letter can be a command: 't' asks only with 14, 16 or 18, and 'S' only after
  // '?'.
  const bool query = final == 'n' || final == 'c' ||
                     (final == 't' && (p[0] == 14 || p[0] == 16 || p[0] == 18)) ||
                     (final == 'S' && prefix == '?') || (final == 'q' && prefix == '>');
  if (query) {
    queries_.emplace_back(whole);
    return;
  }
  // One sequence may set several modes, as in "?25;1049h". Modes other than the three below are
  // accepted without effect, and 1049 sets a flag without swapping the grid.
  if (prefix == '?') {
    if (final != 'h' && final != 'l') return;
    for (int mode : p) {
      if (mode == 25) cursorVisible_ = final == 'h';
      if (mode == 1049) alternate_ = final == 'h';
      if (mode == 1003) mouse_ = final == 'h';
    }
    return;
  }
  if (prefix) return;
  switch (final) {
    case 'H':
      y_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
      x_ = std::clamp(arg(1, 1) - 1, 0, columns_ - 1);
      break;
    case 'G': x_ = std::clamp(arg(0, 1) - 1, 0, columns_ - 1); break;
    case 'A': y_ = std::max(y_ - arg(0, 1), 0); break;
    case 'B': y_ = std::min(y_ + arg(0, 1), rows_ - 1); break;
    case 'C': x_ = std::min(x_ + arg(0, 1), columns_ - 1); break;
    case 'D': x_ = std::max(x_ - arg(0, 1), 0); break;
    case 'J':
      // Uses p[0] rather than arg, because 0 is a meaning of its own here: from the cursor to the
      // end.
      switch (p[0]) {
        case 0: Erase(x_, y_, columns_ - 1, rows_ - 1); break;
        case 1: Erase(0, 0, x_, y_); break;
        default:
          Erase(0, 0, columns_ - 1, rows_ - 1);
          placements_.clear();  // kitty takes its placements away with the whole screen
          std::fill(pixels_.begin(), pixels_.end(), 0);
          break;
      }
      break;
    // Stops at the row's edge: 5 cells from column 78 of 80 would end at 82, so the run is cut to
    // 79.
    case 'X': Erase(x_, y_, std::min(x_ + arg(0, 1) - 1, columns_ - 1), y_); break;
    case 'K':
      switch (p[0]) {
        case 0: Erase(x_, y_, columns_ - 1, y_); break;
        case 1: Erase(0, y_, x_, y_); break;
        default: Erase(0, y_, columns_ - 1, y_); break;
      }
      break;
    case 'm': Sgr(p); break;
    case 't':
    case 'q': break;
    // Final letters with no case here are collected, so a sequence the model does not act on
    // leaves a trace.
    default: unknown += final;
  }
}

void TerminalModel::SixelImage(std::string_view body) {
  // body: P1;P2;P3 q "Pan;Pad;Ph;Pv ... data
  const size_t q = body.find('q');
  if (q == std::string_view::npos) return;
  std::string_view data = body.substr(q + 1);
  Sixel image{x_, y_, 0, 0};
  if (!data.empty() && data[0] == '"') {
    size_t end = 1;
    while (end < data.size() && ((data[end] >= '0' && data[end] <= '9') || data[end] == ';')) ++end;
    // Width and height are the third and fourth numbers: "1;1;120;60 declares 120 by 60 pixels.
    const std::vector<int> raster = Numbers(data.substr(1, end - 1), ';');
    if (raster.size() >= 4) {
      image.width = raster[2];
      image.height = raster[3];
    }
    data.remove_prefix(end);
  }
  // The extent the data itself reaches counts too, should it go past the declared size.
  int x = 0, bands = 1, widest = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c == '#') {
      while (i + 1 < data.size() &&
             ((data[i + 1] >= '0' && data[i + 1] <= '9') || data[i + 1] == ';'))
        ++i;
    } else if (c == '!') {
      size_t end = i + 1;
      while (end < data.size() && data[end] >= '0' && data[end] <= '9') ++end;
      x += std::atoi(std::string(data.substr(i + 1, end - i - 1)).c_str());
      // The count has already been added to x, so the sixel after it is stepped over: "!12~"
      // advances by 12, not 13.
      i = end;  // the repeated sixel
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++bands;
    } else if (c >= '?' && c <= '~') {
      ++x;
    }
    widest = std::max(widest, x);
  }
  image.width = std::max(image.width, widest);
  // A band is six pixels high, but the last may use only its top row, so three bands prove a
  // height of 13 at least.
  image.height = std::max(image.height, bands * 6 - 5);
  sixels_.push_back(image);
  // A limit of zero or less means none. An image over the limit stays listed in sixels_ but paints
  // nothing, marks no cells and leaves the cursor where it was.
  if (sixelMaxWidth_ <= 0 || (image.width <= sixelMaxWidth_ && image.height <= sixelMaxHeight_))
    DrawSixel(data, x_ * cellWidth_, y_ * cellHeight_);
  if (sixelMaxWidth_ > 0 && (image.width > sixelMaxWidth_ || image.height > sixelMaxHeight_))
    return;
  // The last cell row covered: 60 pixels from row 2 in cells 13 high take 5 rows, so bottom is 6.
  const int bottom = image.y + CeilDiv(image.height, cellHeight_) - 1;
  if (bottom >= rows_ - 1) ++sixelsReachingLastRow;
  for (int y = image.y; y <= std::min(bottom, rows_ - 1); ++y)
    for (int cx = image.x; cx < std::min(image.x + CeilDiv(image.width, cellWidth_), columns_);
         ++cx)
      sixelShown_[Index(cx, y)] = 1;
  // The cursor ends on the image's last visible row, in its old column.
  y_ = std::min(bottom, rows_ - 1);
}

// Walks the same syntax as the measuring loop in SixelImage, so a change to one needs the other.
// Colour registers start empty for each image, and an undefined one paints black.
void TerminalModel::DrawSixel(std::string_view data, int originX, int originY) {
  std::map<int, std::array<uint8_t, 3>> colours;
  int colour = 0, x = 0, band = 0;
  auto plot = [&](int bits, int count) {
    const auto found = colours.find(colour);
    const std::array<uint8_t, 3> rgb =
        found != colours.end() ? found->second : std::array<uint8_t, 3>{0, 0, 0};
    for (int i = 0; i < count; ++i, ++x)
      for (int b = 0; b < 6; ++b) {
        // The lowest bit is the top pixel: '@' gives 1, the top one alone, and '~' gives 63, all
        // six. Unset bits keep what is there, which lets several colours overlay one band after
        // '$'.
        if (!(bits >> b & 1)) continue;
        const int px = originX + x, py = originY + band * 6 + b;
        if (px < 0 || py < 0 || px >= PixelWidth() || py >= PixelHeight()) continue;
        std::copy(rgb.begin(), rgb.end(),
                  pixels_.begin() + (static_cast<long>(py) * PixelWidth() + px) * 3);
      }
  };
  for (size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c == '#') {
      size_t end = i + 1;
      while (end < data.size() && ((data[end] >= '0' && data[end] <= '9') || data[end] == ';'))
        ++end;
      const std::vector<int> n = Numbers(data.substr(i + 1, end - i - 1), ';');
      if (!n.empty()) colour = n[0];
      // "#3" only selects register 3; "#3;2;100;0;50" also defines it, with percentages rounded to
      // 255, 0 and 128.
      if (n.size() >= 5 && n[1] == 2)
        colours[colour] = {static_cast<uint8_t>((n[2] * 255 + 50) / 100),
                           static_cast<uint8_t>((n[3] * 255 + 50) / 100),
                           static_cast<uint8_t>((n[4] * 255 + 50) / 100)};
      // The loop's ++i then lands on the first character after the numbers.
      i = end - 1;
    } else if (c == '!') {
      size_t end = i + 1;
      while (end < data.size() && data[end] >= '0' && data[end] <= '9') ++end;
      const int count = std::atoi(std::string(data.substr(i + 1, end - i - 1)).c_str());
      if (end < data.size()) plot(data[end] - '?', count);
      i = end;
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++band;
    } else if (c >= '?' && c <= '~') {
      plot(c - '?', 1);
    }
  }
}

namespace {

// Padding and other characters outside the alphabet are skipped. "QUI=" carries 18 bits: two
// bytes, "AB", come out and the last 2 bits are dropped.
std::vector<uint8_t> FromBase64(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    if (v < 0) continue;
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count & 0xFF));
    }
  }
  return out;
}

}  // namespace

// Paints part of a stored image at the cursor, unscaled and cut off at the screen's edge; an
// unknown id paints nothing. Recording the covered cells is left to KittyCommand.
void TerminalModel::PlaceKitty(int id, std::string_view keys) {
  const auto found = kittyImages_.find(id);
  if (found == kittyImages_.end()) return;
  const KittyImage& image = found->second;
  const int cropX = KittyValue(keys, "x", 0), cropY = KittyValue(keys, "y", 0);
  int w = KittyValue(keys, "w", 0), h = KittyValue(keys, "h", 0);
  // No width or height given means the rest of the image beyond the crop offset.
  if (w == 0) w = image.width - cropX;
  if (h == 0) h = image.height - cropY;
  const int left = x_ * cellWidth_ + KittyValue(keys, "X", 0);
  const int top = y_ * cellHeight_ + KittyValue(keys, "Y", 0);
  for (int j = 0; j < h && cropY + j < image.height; ++j)
    for (int i = 0; i < w && cropX + i < image.width; ++i) {
      const int px = left + i, py = top + j;
      if (px >= PixelWidth() || py >= PixelHeight()) continue;
      const uint8_t* from =
          &image.rgb[(static_cast<size_t>(cropY + j) * image.width + cropX + i) * 3];
      std::copy(from, from + 3, pixels_.begin() + (static_cast<long>(py) * PixelWidth() + px) * 3);
    }
}

void TerminalModel::KittyCommand(std::string_view body, std::string_view whole) {
  const size_t semicolon = body.find(';');
  const std::string_view keys = body.substr(0, semicolon);
  // A transmission in chunks: the first chunk's keys hold for all of it.
  if (!kittyKeys_.empty() ||
      (KittyAction(keys, "a", 't') == 't' || KittyAction(keys, "a", 't') == 'T')) {
    // Non-empty kittyKeys_ marks a transmission as open, so following chunks are taken as its data
    // whatever keys they carry.
    if (kittyKeys_.empty()) kittyKeys_ = std::string(keys);
    // Chunks are joined while still base64 and decoded once, so a chunk need not end on a byte
    // boundary.
    if (semicolon != std::string_view::npos) kittyData_ += body.substr(semicolon + 1);
    if (KittyValue(keys, "m", 0) == 1) return;
    const std::string first = std::move(kittyKeys_);
    // A moved-from string has no guaranteed content; it must be empty or the next command would
    // pass for another chunk.
    kittyKeys_.clear();
    std::vector<uint8_t> bytes = FromBase64(kittyData_);
    kittyData_.clear();
    {
      KittyImage image;
      image.width = KittyValue(first, "s", 0);
      image.height = KittyValue(first, "v", 0);
      // The declared size fixes the buffer: short data leaves the rest black and surplus data is
      // cut off.
      image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
      if (first.find("o=z") != std::string::npos) {
        // uncompress reads `size` as the room available, which keeps it from writing past the
        // image.
        uLongf size = static_cast<uLongf>(image.rgb.size());
        uncompress(image.rgb.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()));
      } else {
        std::copy_n(bytes.begin(), std::min(bytes.size(), image.rgb.size()), image.rgb.begin());
      }
      const int id = KittyValue(first, "i", 0);
      kittyImages_[id] = std::move(image);
      if (KittyAction(first, "a", 't') != 'T') return;
      PlaceKitty(id, first);
      CellRange cells{x_, y_, 0, 0};
      // An image 80 pixels wide with an offset of 4 in cells of 10 covers 84 pixels, hence 9
      // cells.
      cells.w = CeilDiv(KittyValue(first, "X", 0) + kittyImages_[id].width, cellWidth_);
      cells.h = CeilDiv(KittyValue(first, "Y", 0) + kittyImages_[id].height, cellHeight_);
      // Image id and placement id together are the key, so placing the same pair again replaces
      // its old cells.
      placements_[{id, KittyValue(first, "p", 0)}] = cells;
      return;
    }
  }
  const char action = KittyAction(keys, "a", 't');
  if (action == 'q') {
    queries_.emplace_back(whole);
    return;
  }
  if (action == 'd') {
    const char what = KittyAction(keys, "d", 'a');
    const int image = KittyValue(keys, "i", 0), placement = KittyValue(keys, "p", 0);
    for (auto it = placements_.begin(); it != placements_.end();) {
      const bool all = what == 'a' || what == 'A';
      // Placement 0 stands for all placements of the image. Deleting drops the cells only; the
      // image stays in kittyImages_ and can be placed again.
      const bool match = (what == 'i' || what == 'I') && it->first.first == image &&
                         (placement == 0 || it->first.second == placement);
      it = all || match ? placements_.erase(it) : std::next(it);
    }
    return;
  }
  if (action != 'p' && action != 'T') return;
  PlaceKitty(KittyValue(keys, "i", 0), keys);
  const int w = KittyValue(keys, "w", 0), h = KittyValue(keys, "h", 0);
  // The c and r keys give the size in cells directly; without them it comes from the pixel size:
  // w=25 with X=3 in cells of 10 makes 3.
  CellRange cells{x_, y_, KittyValue(keys, "c", 0), KittyValue(keys, "r", 0)};
  if (cells.w == 0) cells.w = CeilDiv(KittyValue(keys, "X", 0) + w, cellWidth_);
  if (cells.h == 0) cells.h = CeilDiv(KittyValue(keys, "Y", 0) + h, cellHeight_);
  placements_[{KittyValue(keys, "i", 0), KittyValue(keys, "p", 0)}] = cells;
}

void TerminalModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  // A view into pending_, which therefore must not change until the loop is done.
  std::string_view in = pending_;
  size_t pos = 0;
  while (pos < in.size()) {
    const uint8_t b = static_cast<uint8_t>(in[pos]);
    if (b == 0x1B) {
      // Each break of this kind leaves `pos` at the start of the unfinished item, which is parsed
      // afresh once more bytes arrive.
      if (pos + 1 >= in.size()) break;
      const char kind = in[pos + 1];
      if (kind == '[') {
        size_t end = pos + 2;
        while (end < in.size() && !(in[end] >= 0x40 && in[end] <= 0x7E)) ++end;
        if (end >= in.size()) break;
        std::string_view params = in.substr(pos + 2, end - pos - 2);
        // Intermediate bytes (DECSCUSR's blank) belong to sequences we only accept.
        if (params.find(' ') == std::string_view::npos)
          Csi(params, in[end], in.substr(pos, end + 1 - pos));
        pos = end + 1;
      } else if (kind == ']' || kind == '_' || kind == 'P') {
        size_t end = pos + 2;
        // Zero means no terminator was found; a real end lies past the two opening bytes.
        size_t after = 0;
        for (; end < in.size(); ++end) {
          // BEL closes only the ']' strings; the other kinds need ESC and a backslash.
          if (in[end] == 0x07 && kind == ']') {
            after = end + 1;
            break;
          }
          if (in[end] == 0x1B && end + 1 < in.size() && in[end + 1] == '\\') {
            after = end + 2;
            break;
          }
        }
        if (!after) break;
        std::string_view body = in.substr(pos + 2, end - pos - 2);
        if (kind == ']' && (body.starts_with("2;") || body.starts_with("0;")))
          title_ = std::string(body.substr(2));
        if (kind == '_' && body.starts_with("G"))
          KittyCommand(body.substr(1), in.substr(pos, after - pos));
        if (kind == 'P') {
          // These two prefixes ask for settings or capabilities and go to the queue; other such
          // strings are tried as sixel images.
          if (body.starts_with("$q") || body.starts_with("+q"))
            queries_.emplace_back(in.substr(pos, after - pos));
          else
            SixelImage(body);
        }
        for (char c : body)
          if (static_cast<uint8_t>(c) < 0x20) stray += c;
        pos = after;
      } else {
        stray += "\x1B";
        stray += kind;
        pos += 2;
      }
      continue;
    }
    if (b == '\r') {
      x_ = 0;
      pendingWrap_ = false;
      ++pos;
      continue;
    }
    if (b == '\b') {
      x_ = std::max(x_ - 1, 0);
      pendingWrap_ = false;
      ++pos;
      continue;
    }
    // A line feed lands here too: it is recorded and the cursor does not move.
    if (b < 0x20 || b == 0x7F) {
      stray += static_cast<char>(b);
      ++pos;
      continue;
    }
    // The lead byte tells the length, so a character split between two reads waits for its
    // remaining bytes.
    size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (pos + length > in.size()) break;
    size_t p = pos;
    const char32_t c = cp949::DecodeUtf8(in, p);
    // The decoder moves p, and exactly the bytes it consumed become the cell's text.
    const std::string utf8(in.substr(pos, p - pos));
    pos = p;
    // C1 control codes are valid UTF-8 but not printable, so they must not take up a cell.
    if (c >= 0x80 && c < 0xA0) {
      stray += utf8;
      continue;
    }
    Put(c, utf8);
  }
  pending_.erase(0, pos);
}

}  // namespace testing_support
