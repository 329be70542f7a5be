#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "assets/embedded_pictures.h"
#include "platform/console/bmp.h"
#include "platform/console/console_host.h"
#include "platform/terminal/kitty_painter.h"
#include "platform/terminal/picture_painter.h"
#include "platform/terminal/sixel_encoder.h"
#include "tests/support/terminal_model.h"

namespace {

using console::Bitmap;
using console::ConsoleHost;
using terminal::AmbiguousWidth;
using terminal::CellRect;
using terminal::GridPos;
using terminal::PictureMode;
using terminal::ScreenWriter;
using terminal::TerminalTraits;

Bitmap Gradient(int w, int h, uint8_t seed) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < b.rgb.size(); ++i) b.rgb[i] = static_cast<uint8_t>(i * 7 + seed);
  return b;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One frame as the presenter makes it: text first, then pictures.
class PainterFrame {
 public:
  PainterFrame(PictureMode mode, int cellWidth = 8, int cellHeight = 16, bool trueColour = false)
      : writer_(AmbiguousWidth::Narrow, mode) {
    traits_.pictures = mode;
    traits_.trueColour = trueColour;
    traits_.cellWidth = cellWidth;
    traits_.cellHeight = cellHeight;
    painter_ = terminal::MakePicturePainter(traits_);
    writer_.SetTrueColour(trueColour);
    writer_.SetTerminalSize(90, 31);
    std::string out;
    writer_.ClearScreen(out);
  }
  // The presenter cleared the terminal's screen (a resize, the end of a stop).
  std::string Cleared(ConsoleHost& host) {
    std::string out;
    writer_.ClearScreen(out);
    painter_->Reset(out);
    console::Damage all;
    all.full = true;
    host.TakeDamage();
    const auto cells = writer_.Draw(host, all, out);
    painter_->Paint(host, cells, writer_, out);
    return out;
  }
  std::string Frame(ConsoleHost& host) {
    std::string out;
    const auto cells = writer_.Draw(host, host.TakeDamage(), out);
    painter_->Paint(host, cells, writer_, out);
    return out;
  }

 private:
  ScreenWriter writer_;
  TerminalTraits traits_;
  std::unique_ptr<terminal::PicturePainter> painter_;
};

// The splash with kitty graphics: every bitmap is sent once; the growing bar is the same
// placement replaced, one short command a step; the logo copied again costs nothing.
TEST(KittyPainterTest, EachBitmapSentOncePlacementsReplaced) {
  ConsoleHost host(90, 30);
  const Bitmap logo = Gradient(256, 256, 1), empty = Gradient(256, 30, 2),
               full = Gradient(256, 30, 3);
  PainterFrame frame(PictureMode::Kitty);
  host.DrawPicture(empty, 231, 340, 256, 30);
  host.DrawPicture(logo, 231, 70, 256, 256);
  host.DrawPicture(full, 231, 340, 0, 30);
  std::string first = frame.Frame(host);
  EXPECT_EQ(Count(first, "a=t"), 2);  // a copy of width 0 is no copy
  EXPECT_EQ(Count(first, "a=p"), 2);
  for (int i = 1; i < 256; ++i) {
    host.DrawPicture(logo, 231, 70, 256, 256);
    host.DrawPicture(full, 231, 340, i, 30);
    const std::string step = frame.Frame(host);
    EXPECT_EQ(Count(step, "a=t"), i == 1 ? 1 : 0) << i;
    EXPECT_EQ(Count(step, "a=p"), 1) << i;
    EXPECT_NE(step.find(",w=" + std::to_string(i) + ",h=30,"), std::string::npos) << step;
    if (i > 1) {
      EXPECT_LT(step.size(), 120u) << "a step re-sends nothing but the placement";
    }
  }
  // The same pictures again: nothing at all.
  host.DrawPicture(logo, 231, 70, 256, 256);
  host.DrawPicture(full, 231, 340, 255, 30);
  EXPECT_EQ(frame.Frame(host), "");
  // A cleared screen loses the images with their placements (kitty frees them): both again.
  const std::string again = frame.Cleared(host);
  EXPECT_EQ(Count(again, "a=t"), 3);
  EXPECT_EQ(Count(again, "a=p"), 3);
  // A repaint takes every placement away, one by one, which keeps the images for later.
  host.Repaint();
  const std::string gone = frame.Frame(host);
  EXPECT_EQ(Count(gone, "a=d,d=i,"), 3);
  EXPECT_EQ(Count(gone, "a=t"), 0);
  host.DrawPicture(logo, 231, 70, 256, 256);
  const std::string back = frame.Frame(host);
  EXPECT_EQ(Count(back, "a=t"), 0);
  EXPECT_EQ(Count(back, "a=p"), 1);
}

TEST(KittyPainterTest, ScaledToTheCellsAndChunked) {
  ConsoleHost host(90, 30);
  const Bitmap axes = Gradient(385, 370, 4), bar = Gradient(30, 315, 5);
  PainterFrame frame(PictureMode::Kitty, 10, 20);
  host.DrawPicture(axes, 5, 90, 385, 370);
  host.DrawPicture(bar, 100, 140, 30, 100);
  const std::string out = frame.Frame(host);
  // 385 x 370 console pixels on 10 x 20 cells: 481 x 463 terminal pixels (rounded).
  EXPECT_NE(out.find("a=t,f=24,s=481,v=463,"), std::string::npos);
  EXPECT_NE(out.find("a=t,f=24,s=38,v=394,"), std::string::npos);
  // The bar over the axes lies above them; offsets inside the first cell are scaled too.
  const std::regex place(R"(a=p,i=(\d+),p=\d+,x=0,y=0,w=(\d+),h=(\d+),X=(\d+),Y=(\d+),z=(-?\d+))");
  std::vector<std::smatch> places;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), place); it != std::sregex_iterator();
       ++it)
    places.push_back(*it);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0][4], "6");    // 5 % 8 = 5 console pixels = 6 terminal pixels
  EXPECT_EQ(places[0][5], "13");   // 90 % 16 = 10 -> 12.5, rounded up
  EXPECT_EQ(places[1][3], "125");  // 100 rows of the bar
  EXPECT_GT(std::stoll(places[1][6]), std::stoll(places[0][6]));
  // Over the text: kitty 0.26 leaves deleted placements under the text on the screen.
  EXPECT_GE(std::stoll(places[0][6]), 0);
  // Every escape sequence holds at most 4096 bytes of data.
  for (size_t at = out.find("\x1B_G"); at != std::string::npos; at = out.find("\x1B_G", at + 1)) {
    const size_t semicolon = out.find(';', at), end = out.find("\x1B\\", at);
    if (semicolon < end) {
      EXPECT_LE(end - semicolon - 1, 4096u);
    }
  }
}

// Decodes a sixel image as a terminal would: palette, bands of six rows, repeats, "$" and "-".
struct Decoded {
  int width = 0, height = 0;
  std::vector<int> pixels;  // palette colour as 0xRRGGBB in percent steps, -1 where nothing was set
};
Decoded DecodeSixel(const std::string& s) {
  Decoded d;
  std::smatch m;
  EXPECT_TRUE(std::regex_search(s, m, std::regex("^\x1BP0;1;0q\"1;1;(\\d+);(\\d+)")));
  d.width = std::stoi(m[1]);
  d.height = std::stoi(m[2]);
  d.pixels.assign(static_cast<size_t>(d.width) * d.height, -1);
  std::vector<int> palette(256, 0);
  size_t i = m[0].length();
  int x = 0, band = 0, colour = 0;
  auto number = [&]() {
    int n = 0;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
    return n;
  };
  while (i < s.size() && s[i] != '\x1B') {
    const char c = s[i];
    if (c == '#') {
      ++i;
      colour = number();
      if (i < s.size() && s[i] == ';') {
        int v[4];
        for (int& part : v) {
          ++i;
          part = number();
        }
        palette[static_cast<size_t>(colour)] = v[1] << 16 | v[2] << 8 | v[3];
      }
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else {
      int repeat = 1;
      if (c == '!') {
        ++i;
        repeat = number();
      }
      const int bits = s[i++] - '?';
      EXPECT_GE(bits, 0);
      for (int r = 0; r < repeat; ++r, ++x)
        for (int b = 0; b < 6; ++b)
          if (bits & (1 << b) && band * 6 + b < d.height && x < d.width)
            d.pixels[static_cast<size_t>(band * 6 + b) * d.width + x] =
                palette[static_cast<size_t>(colour)];
    }
  }
  EXPECT_EQ(s.substr(i), "\x1B\\");
  return d;
}

TEST(SixelEncoderTest, DecodesBackToThePicture) {
  // Three colours, a height that is not a multiple of six, and a hole where nothing is drawn.
  const int w = 13, h = 10;
  std::vector<uint8_t> rgb(w * h * 3), mask(w * h, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(y * w + x) * 3];
      p[0] = x < 5 ? 255 : 0;
      p[1] = y < 3 ? 255 : 0;
      p[2] = 0;
    }
  mask[4 * w + 7] = 0;
  const std::string sixel = terminal::EncodeSixel(rgb.data(), mask.data(), w, h, 16);
  for (char c : sixel.substr(1, sixel.size() - 3))
    ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "no control bytes inside";
  const Decoded d = DecodeSixel(sixel);
  ASSERT_EQ(d.width, w);
  ASSERT_EQ(d.height, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int expected =
          x == 7 && y == 4 ? -1 : ((x < 5 ? 100 : 0) << 16 | (y < 3 ? 100 : 0) << 8);
      EXPECT_EQ(d.pixels[static_cast<size_t>(y) * w + x], expected) << x << "," << y;
    }
}

TEST(SixelPainterTest, PaintsCellsUnderPicturesAndNeverTheLastRow) {
  ConsoleHost host(90, 30);
  const Bitmap picture = Gradient(40, 40, 9);
  PainterFrame frame(PictureMode::Sixel);
  host.DrawPicture(picture, 16, 448, 40, 32);  // cells 2-6, rows 28-29; the terminal has 31 rows
  const std::string out = frame.Frame(host);
  const Decoded d = DecodeSixel(out.substr(out.find("\x1BP")));
  EXPECT_EQ(d.width, 5 * 8);
  EXPECT_EQ(d.height, 2 * 16);
  EXPECT_EQ(frame.Frame(host), "");

  ConsoleHost low(90, 31);
  low.DrawPicture(picture, 16, 464, 40, 32);  // rows 29-30: row 30 is the terminal's last
  const std::string clipped = frame.Frame(low);
  ASSERT_NE(clipped.find("\x1BP"), std::string::npos) << testing::PrintToString(clipped);
  EXPECT_EQ(DecodeSixel(clipped.substr(clipped.find("\x1BP"))).height, 16);
}

// The cells a sixel is about to cover are blanked before it is sent: over a slow link the text
// there would show for as long as the picture takes to arrive.
TEST(SixelPainterTest, CellsBlankedBeforeThePictureArrives) {
  ConsoleHost host(90, 30);
  PainterFrame frame(PictureMode::Sixel);
  testing_support::TerminalModel term(90, 31, AmbiguousWidth::Narrow);
  host.SetCursorPosition(2, 3);
  host.Write("old text here");
  term.Feed(frame.Frame(host));
  ASSERT_EQ(term.At(2, 3), "o");
  host.DrawPicture(Gradient(40, 40, 9), 16, 48, 40, 32);  // cells 2-6, rows 3-4
  const std::string out = frame.Frame(host);
  ASSERT_NE(out.find("\x1BP"), std::string::npos);
  term.Feed(out.substr(0, out.find("\x1BP")));
  for (int x = 2; x <= 6; ++x) EXPECT_EQ(term.At(x, 3), " ") << x;
  EXPECT_EQ(term.At(7, 3), "e");
}

TEST(BlockPainterTest, SymbolsInTheCellsAndNothingElse) {
  ConsoleHost host(90, 30);
  const Bitmap picture = Gradient(64, 48, 3);
  PainterFrame frame(PictureMode::Blocks);
  host.DrawPicture(picture, 8, 16, 64, 48);  // cells 1-8, rows 1-3
  const std::string out = frame.Frame(host);
  testing_support::TerminalModel term(90, 31, AmbiguousWidth::Narrow);
  term.Feed(out);
  EXPECT_EQ(term.stray, "");
  EXPECT_GT(Count(out, "48;5;"), 3) << "the cells in colours of their own";
  for (int y = 1; y <= 3; ++y) {
    EXPECT_EQ(term.At(0, y), " ");
    for (int x = 1; x <= 8; ++x) EXPECT_FALSE(term.At(x, y).empty()) << x << "," << y;
    EXPECT_EQ(term.At(9, y), " ");
  }
  EXPECT_EQ(frame.Frame(host), "");
}

// A picture whose last cell stands on the writer's own black leaves that background in force:
// the text written next sends its colour alone.
TEST(BlockPainterTest, TextAfterAPictureEndingOnBlackSendsItsColourAlone) {
  for (bool trueColour : {false, true}) {
    SCOPED_TRACE(trueColour ? "24-bit" : "256 colours");
    ConsoleHost host(90, 30);
    Bitmap black;
    black.width = black.height = 16;
    black.rgb.assign(16 * 16 * 3, 0);
    PainterFrame frame(PictureMode::Blocks, 8, 16, trueColour);
    host.DrawPicture(black, 8, 16, 16, 16);  // cells 1-2, row 1
    const std::string picture = frame.Frame(host);
    ASSERT_NE(picture.find(trueColour ? "48;2;0;0;0m" : "48;5;16m"), std::string::npos);
    host.SetAttribute(15);
    host.SetCursorPosition(20, 5);
    host.Write("7");
    const std::string text = frame.Frame(host);
    EXPECT_EQ(Count(text, "48;"), 0) << testing::PrintToString(text);
    testing_support::TerminalModel term(90, 31, AmbiguousWidth::Narrow);
    term.Feed(picture + text);
    EXPECT_EQ(term.At(20, 5), "7");
    EXPECT_EQ(term.ForegroundAt(20, 5), 97);
    using testing_support::TermColour;
    const TermColour writersBlack = trueColour ? TermColour{TermColour::Kind::Rgb, 0, 0, 0, 0}
                                               : TermColour{TermColour::Kind::Indexed, 16};
    EXPECT_EQ(term.BackgroundColourAt(20, 5), writersBlack);
  }
}

// The symbols are those the terminal draws one column wide: where ambiguous characters are wide
// the half blocks are not, and the quadrants (narrow everywhere) still draw the pictures' edges;
// sextants only where the terminal draws them.
TEST(BlockPainterTest, SymbolsFitTheTerminal) {
  struct Case {
    const char* name;
    AmbiguousWidth ambiguous;
    bool sextants;
  };
  for (const Case c :
       {Case{"narrow", AmbiguousWidth::Narrow, false}, Case{"wide", AmbiguousWidth::Wide, false},
        Case{"sextants", AmbiguousWidth::Narrow, true}}) {
    SCOPED_TRACE(c.name);
    ConsoleHost host(90, 30);
    const Bitmap picture = *console::DecodeBmp(EmbeddedPicture(115));
    host.DrawPicture(picture, 8, 16, picture.width, picture.height);
    TerminalTraits traits;
    traits.pictures = PictureMode::Blocks;
    traits.ambiguous = c.ambiguous;
    traits.sextants = c.sextants;
    ScreenWriter writer(c.ambiguous, PictureMode::Blocks);
    writer.SetTerminalSize(90, 31);
    std::string out;
    writer.ClearScreen(out);
    auto painter = terminal::MakePicturePainter(traits);
    const auto cells = writer.Draw(host, host.TakeDamage(), out);
    painter->Paint(host, cells, writer, out);
    int quadrants = 0, halves = 0, sextants = 0, others = 0;
    for (size_t i = 0; i < out.size();) {
      const uint8_t lead = static_cast<uint8_t>(out[i]);
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
      for (int k = 1; k < length && i + k < out.size(); ++k)
        ch = ch << 6 | (static_cast<uint8_t>(out[i + k]) & 0x3F);
      i += static_cast<size_t>(length);
      if (ch < 0x80) continue;
      if (ch >= 0x2596 && ch <= 0x259F)
        ++quadrants;
      else if (ch >= 0x2580 && ch <= 0x2595)
        ++halves;
      else if (ch >= 0x1FB00 && ch <= 0x1FB3B)
        ++sextants;
      else
        ++others;
    }
    EXPECT_GT(quadrants, 10);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(sextants > 0, c.sextants);
    if (c.ambiguous == AmbiguousWidth::Wide) {
      EXPECT_EQ(halves, 0);
    }
  }
}

// A colour in CIELAB: a and b are its hue and chroma.
struct Lab {
  double l, a, b;
};
Lab ToLab(double r, double g, double b) {
  auto linear = [](double c) {
    return c / 255 <= 0.04045 ? c / 255 / 12.92 : std::pow((c / 255 + 0.055) / 1.055, 2.4);
  };
  const double lr = linear(r), lg = linear(g), lb = linear(b);
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  const double fx = f((0.4124 * lr + 0.3576 * lg + 0.1805 * lb) / 0.95047),
               fy = f(0.2126 * lr + 0.7152 * lg + 0.0722 * lb),
               fz = f((0.0193 * lr + 0.1192 * lg + 0.9505 * lb) / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The colour a terminal shows for an SGR colour: the 256-colour palette's cube and greys, or RGB.
std::array<double, 3> Rgb(const testing_support::TermColour& c) {
  if (c.kind == testing_support::TermColour::Kind::Rgb)
    return {double(c.r), double(c.g), double(c.b)};
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (c.index >= 232)
    return {8.0 + 10 * (c.index - 232), 8.0 + 10 * (c.index - 232), 8.0 + 10 * (c.index - 232)};
  if (c.index >= 16) {
    const int i = c.index - 16;
    return {double(kLevels[i / 36]), double(kLevels[i / 6 % 6]), double(kLevels[i % 6])};
  }
  ADD_FAILURE() << "a theme colour, " << c.index << ", whose look each terminal sets its own way";
  return {0, 0, 0};
}

// How much of a cell a block symbol's foreground covers.
double Coverage(const std::string& symbol) {
  if (symbol == " ") return 0;
  if (symbol == "█") return 1;
  for (const char* half : {"▀", "▄", "▌", "▐", "▚", "▞"})
    if (symbol == half) return 0.5;
  for (const char* quarter : {"▘", "▝", "▖", "▗"})
    if (symbol == quarter) return 0.25;
  for (const char* threeQuarters : {"▙", "▛", "▜", "▟"})
    if (symbol == threeQuarters) return 0.75;
  ADD_FAILURE() << "symbol " << symbol;
  return 0;
}

// In a terminal of 256 colours the pictures in block symbols keep the hues they have in true
// colour: no cell of a gold picture turns pink or grey-green (each cell's colour as the eye mixes
// its symbol's two colours, compared in hue and chroma).
TEST(BlockPainterTest, TwoHundredFiftySixColoursKeepTheHuesOfTrueColour) {
  const int pictures[] = {105, 109, 111, 112, 113, 114, 115, 116, 117,
                          106, 107, 108, 126, 119, 134, 135, 136, 137};
  double worst = 0;
  int worstPicture = 0;
  for (int id : pictures) {
    const Bitmap picture = *console::DecodeBmp(EmbeddedPicture(id));
    const int columns = (picture.width + 7) / 8, rows = (picture.height + 15) / 16;
    ConsoleHost host(std::max(columns, 90), std::max(rows, 30));
    host.DrawPicture(picture, 0, 0, picture.width, picture.height);
    std::vector<Lab> shown[2];
    for (bool trueColour : {false, true}) {
      PainterFrame frame(PictureMode::Blocks, 8, 16, trueColour);
      testing_support::TerminalModel term(90, 31, AmbiguousWidth::Narrow);
      term.Feed(frame.Cleared(host));
      for (int y = 0; y < std::min(rows, 30); ++y)
        for (int x = 0; x < std::min(columns, 90); ++x) {
          const double c = Coverage(term.At(x, y));
          // A colour that covers nothing of the cell does not count.
          const auto fg = c > 0 ? Rgb(term.ForegroundColourAt(x, y)) : std::array<double, 3>{};
          const auto bg = c < 1 ? Rgb(term.BackgroundColourAt(x, y)) : std::array<double, 3>{};
          shown[trueColour].push_back(ToLab(fg[0] * c + bg[0] * (1 - c),
                                            fg[1] * c + bg[1] * (1 - c),
                                            fg[2] * c + bg[2] * (1 - c)));
        }
    }
    for (size_t i = 0; i < shown[0].size(); ++i) {
      const double hue = std::hypot(shown[0][i].a - shown[1][i].a, shown[0][i].b - shown[1][i].b);
      if (hue > worst) worst = hue, worstPicture = id;
    }
  }
  EXPECT_LE(worst, 20) << "picture " << worstPicture;
}

TEST(GroupCellsTest, RunsJoinedIntoRectangles) {
  const std::vector<GridPos> cells = {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2},
                                      {4, 2}, {7, 2}, {2, 3}, {3, 3}};
  const std::vector<CellRect> expected = {{2, 1, 3, 2}, {7, 2, 1, 1}, {2, 3, 2, 1}};
  EXPECT_EQ(terminal::GroupCells(cells), expected);
}

}  // namespace
