#include "platform/console/console_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/console/cp949.h"
#include "tests/platform/console/fake_presenter.h"

namespace {

using console::Bitmap;
using console::Cell;
using console::ConsoleHost;
using testing_support::FakePresenter;
using testing_support::Row;

Bitmap Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Bitmap bitmap{w, h, {}};
  // Three bytes per pixel in red, green, blue order, so `rgb[0]` is the red of the first pixel.
  for (int i = 0; i < w * h; ++i) bitmap.rgb.insert(bitmap.rgb.end(), {r, g, b});
  return bitmap;
}

// Asks about each pixel of the window, so the parts of a picture that fall outside it add nothing
// to the total.
int CoveredPixels(const ConsoleHost& host) {
  int n = 0;
  for (int y = 0; y < host.PixelHeight(); ++y)
    for (int x = 0; x < host.PixelWidth(); ++x) n += host.Covered(x, y);
  return n;
}

// ---- Two-byte text --------------------------------------------------------------------------

TEST(ConsoleHostText, TwoByteCharacterAtRowEndWrapsWhole) {
  ConsoleHost host(10, 3);
  // One column is left and the character needs two. Splitting it would put the lead in column 9
  // and the trail on the next row, so column 9 stays blank and the pair goes to columns 0 and 1
  // below.
  host.SetCursorPosition(9, 0);
  host.Write(cp949::FromUtf8("가"));
  EXPECT_EQ(host.CellAt(9, 0).byte, ' ');
  EXPECT_EQ(host.CellAt(0, 1).part, Cell::Part::Lead);
  EXPECT_EQ(host.CellAt(1, 1).part, Cell::Part::Trail);
  EXPECT_EQ(Row(host, 1), "가");
  EXPECT_EQ(host.CursorX(), 2);
}

TEST(ConsoleHostText, InvalidBytesShowAsQuestionMarks) {
  struct Case {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"\x81"
       "1",
       "?1"},  // lead byte whose trail is not valid: the trail stands on its own
      {std::string("a\0b", 3), "a b"},  // a zero byte is a blank
      {"\x1b[31m", "?[31m"},            // control bytes never pass
      {"x\x07y\ty", "x?y?y"},
      {"\x80\xff", "??"},
  };
  for (const Case& c : cases) {
    ConsoleHost host(20, 2);
    host.Write(c.bytes);
    host.SetCursorPosition(0, 1);  // a lead byte left waiting is flushed as '?'
    EXPECT_EQ(Row(host, 0), c.shown) << c.shown;
  }
}

TEST(ConsoleHostText, LoneLeadByteAtEndOfWriteWaitsForItsTrail) {
  ConsoleHost host(20, 2);
  const std::string ga = cp949::FromUtf8("가");
  host.Write(ga.substr(0, 1));
  host.Write(ga.substr(1, 1));
  EXPECT_EQ(Row(host, 0), "가");
  // This lead never gets its trail. Moving the cursor ends the wait, and '?' appears in column 2,
  // where the character would have begun.
  host.Write(ga.substr(0, 1));
  host.SetCursorPosition(0, 1);
  EXPECT_EQ(Row(host, 0), "가?");
}

TEST(ConsoleHostText, BoxLineOf80BytesFills80Columns) {
  ConsoleHost host(90, 30);
  std::string line = "┏";
  for (int i = 0; i < 38; ++i) line += "━";
  line += "┓";
  const std::string bytes = cp949::FromUtf8(line);
  // 40 characters of two bytes each: two corners and 38 dashes.
  ASSERT_EQ(bytes.size(), 80u);
  host.SetCursorPosition(5, 6);
  host.Write(bytes);
  EXPECT_EQ(host.CursorX(), 85);
  EXPECT_EQ(host.CursorY(), 6);
  EXPECT_EQ(Row(host, 6), "     " + line);
}

TEST(ConsoleHostText, WritingOverHalfACharacterBlanksTheOtherHalf) {
  ConsoleHost host(10, 2);
  host.Write(cp949::FromUtf8("가나"));
  // Column 1 holds the trail of the first character, so the lead left in column 0 must turn blank.
  host.SetCursorPosition(1, 0);
  host.Write("x");
  EXPECT_EQ(Row(host, 0), " x나");
  // Column 2 holds the lead of the second character. Its trail in column 3 is blanked, and `Row`
  // drops that blank.
  host.SetCursorPosition(2, 0);
  host.Write("y");
  EXPECT_EQ(Row(host, 0), " xy");
}

TEST(ConsoleHostText, WrapAndScroll) {
  ConsoleHost host(4, 2);
  host.SetAttribute(12);
  // "abcd" fills row 0 and "ef" wraps to row 1. The line feed then needs a third row, so the
  // window scrolls: "ef" moves up to row 0 and "xyz" lands on row 1.
  host.Write("abcdef\nxyz");
  EXPECT_EQ(Row(host, 0), "ef");
  EXPECT_EQ(Row(host, 1), "xyz");
  EXPECT_EQ(host.CellAt(0, 1).attr, 12);
}

TEST(ConsoleHostText, ClearBlanksAndHomesTheCursor) {
  ConsoleHost host(10, 2);
  host.Write("hello");
  host.DrawPicture(Solid(8, 8, 1, 2, 3), 0, 0, 8, 8);
  host.Clear();
  EXPECT_EQ(Row(host, 0), "");
  EXPECT_EQ(CoveredPixels(host), 0);
  EXPECT_EQ(host.CursorX(), 0);
  EXPECT_EQ(host.CursorY(), 0);
}

TEST(ConsoleHostText, ResizeKeepsTextThatFits) {
  ConsoleHost host(90, 30);
  host.SetCursorPosition(0, 29);
  host.Write("bottom");
  host.SetCursorPosition(0, 0);
  host.Write("top");
  host.DrawPicture(Solid(16, 16, 9, 9, 9), 0, 0, 16, 16);
  host.Resize(130, 50);
  EXPECT_EQ(Row(host, 0), "top");
  EXPECT_EQ(Row(host, 29), "bottom");
  EXPECT_EQ(CoveredPixels(host), 0);
  host.Resize(90, 30);
  // 90 columns of 8 pixels and 30 rows of 16.
  EXPECT_EQ(host.PixelWidth(), 720);
  EXPECT_EQ(host.PixelHeight(), 480);
}

// A mouse screen's buttons last while it draws and waits, and go with the screen: cls, a resize
// (even to the same size, which repaints).
TEST(ConsoleHostButtons, StayWhileTheScreenDrawsAndGoWithClearOrResize) {
  const std::vector<ConsoleHost::Button> offered = {{"스펙입력", 10, 5}, {"종료", 44, 24}};
  const std::vector<void (*)(ConsoleHost&)> endings = {
      [](ConsoleHost& host) { host.Clear(); },
      [](ConsoleHost& host) { host.Resize(130, 50); },
      [](ConsoleHost& host) { host.Resize(90, 30); },
  };
  for (size_t i = 0; i < endings.size(); ++i) {
    ConsoleHost host(90, 30);
    host.OfferButtons(offered);
    host.Write("clock");
    host.Repaint();
    host.DrawPicture(Solid(16, 16, 9, 9, 9), 0, 0, 16, 16);
    EXPECT_EQ(host.Buttons(), offered) << i;
    endings[i](host);
    EXPECT_TRUE(host.Buttons().empty()) << i;
  }
}

// ---- Picture layer --------------------------------------------------------------------------

TEST(ConsoleHostPictures, TextRemovesThePictureOnlyInItsCell) {
  ConsoleHost host(10, 4);
  host.DrawPicture(Solid(24, 16, 200, 150, 0), 0, 0, 24, 16);  // cells (0..2, 0)
  host.SetCursorPosition(1, 0);
  host.Write("x");
  EXPECT_TRUE(host.Covered(0, 0));
  // Cell (1, 0) spans x 8 to 15 and y 0 to 15. These checks take its opposite corners, and x 16 is
  // already the next cell.
  EXPECT_FALSE(host.Covered(8, 0));
  EXPECT_FALSE(host.Covered(15, 15));
  EXPECT_TRUE(host.Covered(16, 0));
}

TEST(ConsoleHostPictures, RepaintRemovesEveryPictureAndKeepsText) {
  ConsoleHost host(10, 4);
  host.Write("keep");
  host.DrawPicture(Solid(80, 64, 1, 1, 1), 0, 0, 80, 64);
  host.Repaint();
  EXPECT_EQ(CoveredPixels(host), 0);
  EXPECT_EQ(Row(host, 0), "keep");
}

TEST(ConsoleHostPictures, PartialCopiesAndClipping) {
  Bitmap bitmap = Solid(30, 20, 10, 20, 30);
  bitmap.rgb[0] = 99;  // top-left pixel marks the source origin

  ConsoleHost zero(10, 4);
  // A width of zero copies nothing; it does not stand for the whole picture.
  zero.DrawPicture(bitmap, 5, 5, 0, 20);
  EXPECT_EQ(CoveredPixels(zero), 0);

  ConsoleHost full(10, 4), part(10, 4);
  full.DrawPicture(bitmap, 3, 4, bitmap.width, bitmap.height);
  part.DrawPicture(bitmap, 3, 4, 30, 20);
  EXPECT_EQ(CoveredPixels(full), 600);
  EXPECT_EQ(CoveredPixels(part), 600);
  EXPECT_EQ(full.PicturePixel(3, 4)[0], 99);

  ConsoleHost larger(10, 4);
  larger.DrawPicture(bitmap, 0, 0, 100, 100);  // never more than the picture has
  EXPECT_EQ(CoveredPixels(larger), 600);

  ConsoleHost clipped(10, 4);  // 80 x 64 pixels
  clipped.DrawPicture(bitmap, 70, 60, 30, 20);
  // From (70, 60) only 10 columns and 4 rows are left inside the window.
  EXPECT_EQ(CoveredPixels(clipped), 10 * 4);
  // 25 of 30 columns and 15 of 20 rows fall outside, which leaves 5 by 5 pixels at the top left.
  clipped.DrawPicture(bitmap, -25, -15, 30, 20);
  EXPECT_EQ(CoveredPixels(clipped), 10 * 4 + 5 * 5);
  // The window's corner shows source pixel (25, 15), so the marked value 99 must not turn up here.
  EXPECT_EQ(clipped.PicturePixel(0, 0)[0], 10);
}

TEST(ConsoleHostPictures, UnchangedCopiesAndTextCauseNoDamage) {
  ConsoleHost host(10, 4);
  const Bitmap bitmap = Solid(16, 16, 5, 6, 7);
  host.Write("abc");
  host.DrawPicture(bitmap, 40, 0, 16, 16);
  // Drops the damage of the first drawing, so that what is taken below comes from the repeats
  // alone.
  host.TakeDamage();
  host.DrawPicture(bitmap, 40, 0, 16, 16);
  host.SetCursorPosition(0, 0);
  host.Write("abc");
  const console::Damage none = host.TakeDamage();
  EXPECT_FALSE(none.full);
  EXPECT_EQ(std::count(none.cells.begin(), none.cells.end(), 1), 0);
  // One changed pixel at x 40 lies in column 40 / 8 = 5. Column 6 is under the same earlier
  // picture but did not change.
  host.DrawPicture(Solid(1, 1, 0, 0, 0), 40, 0, 1, 1);
  const console::Damage damage = host.TakeDamage();
  EXPECT_TRUE(damage.CellDamaged(5, 0, host.Width()));
  EXPECT_FALSE(damage.CellDamaged(6, 0, host.Width()));
}

// A two-byte character's cells show one glyph of both bytes: when only one byte changes (the lead

// Pictures the layer reads from their bitmaps show and damage exactly as copied ones, also with
// more pictures than the layer has marks for: hundreds of small ones all in sight, and one
// picture drawn at hundreds of places over itself (as a chart's bar grows).
TEST(ConsoleHostPictures, PixelsReadFromTheBitmapShowAsCopiedOnes) {
  using Pixels = ConsoleHost::LayerPixels;
  std::vector<Bitmap> dots;
  for (int i = 0; i < 300; ++i)
    dots.push_back(Solid(1, 1, static_cast<uint8_t>(i), static_cast<uint8_t>(i / 256 + 1), 3));
  const Bitmap bar = Solid(6, 6, 200, 150, 0);
  const Bitmap logo = Solid(40, 40, 7, 8, 9);
  ConsoleHost copied(40, 20), read(40, 20);
  const auto draw = [&](const Bitmap& bitmap, int x, int y) {
    copied.DrawPicture(bitmap, x, y, bitmap.width, bitmap.height, Pixels::Copied);
    read.DrawPicture(bitmap, x, y, bitmap.width, bitmap.height, Pixels::FromBitmap);
    const console::Damage a = copied.TakeDamage(), b = read.TakeDamage();
    EXPECT_EQ(a.cells, b.cells) << x << "," << y;
  };
  const auto expectSame = [&](const char* what) {
    for (int y = 0; y < copied.PixelHeight(); ++y)
      for (int x = 0; x < copied.PixelWidth(); ++x) {
        ASSERT_EQ(copied.Covered(x, y), read.Covered(x, y)) << what << " " << x << "," << y;
        if (copied.Covered(x, y)) {
          ASSERT_EQ(0, std::memcmp(copied.PicturePixel(x, y), read.PicturePixel(x, y), 3))
              << what << " " << x << "," << y;
        }
      }
  };
  draw(logo, 200, 200);
  for (int i = 0; i < 300; ++i) draw(bar, i % 150, 100 + i / 3);
  for (int i = 0; i < 300; ++i) draw(dots[i], i, i % 7);
  draw(logo, 200, 200);  // again, unchanged: no damage in either
  expectSame("drawn");
  copied.SetCursorPosition(3, 0);
  read.SetCursorPosition(3, 0);
  copied.Write("text over some");
  read.Write("text over some");
  for (int i = 0; i < 20; ++i) draw(dots[i], 150 + i, 300);
  expectSame("partly written over");
  copied.Clear();
  read.Clear();
  draw(logo, 10, 10);
  expectSame("after a cls");
}

// A copy made again is skipped only while nothing changed under it since: each way of changing
// part of it must make the next copy restore those pixels and damage their cells.
TEST(ConsoleHostPictures, CopyAgainRestoresWhatChangedUnderIt) {
  const Bitmap logo = Solid(24, 32, 5, 6, 7);
  const Bitmap dot = Solid(4, 4, 9, 9, 9);
  struct Case {
    const char* what;
    void (*disturb)(ConsoleHost&, const Bitmap& dot);
  };
  const Case cases[] = {
      {"text over a cell",
       [](ConsoleHost& h, const Bitmap&) {
         h.SetCursorPosition(1, 1);
         h.Write("x");
       }},
      {"another picture over part",
       [](ConsoleHost& h, const Bitmap& d) { h.DrawPicture(d, 10, 18, 4, 4); }},
      {"a repaint", [](ConsoleHost& h, const Bitmap&) { h.Repaint(); }},
      {"a cls", [](ConsoleHost& h, const Bitmap&) { h.Clear(); }},
  };
  for (const Case& c : cases) {
    ConsoleHost host(10, 4);
    host.DrawPicture(logo, 0, 0, 24, 32);
    host.DrawPicture(logo, 0, 0, 24, 32);
    c.disturb(host, dot);
    host.TakeDamage();
    host.DrawPicture(logo, 0, 0, 24, 32);
    EXPECT_EQ(CoveredPixels(host), 24 * 32) << c.what;
    EXPECT_EQ(host.PicturePixel(12, 20)[0], 5) << c.what;
    EXPECT_TRUE(host.TakeDamage().CellDamaged(1, 1, host.Width())) << c.what;
  }
  // A part copy of the same picture is another copy: it is drawn, not taken for the whole one.
  ConsoleHost host(10, 4);
  host.DrawPicture(logo, 0, 0, 8, 32);
  host.DrawPicture(logo, 0, 0, 24, 32);
  EXPECT_EQ(CoveredPixels(host), 24 * 32);
}
// of 위 and 을 is the same), both cells are drawn again.
TEST(ConsoleHostText, ChangedHalfOfTwoByteCharacterDamagesBoth) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"\xc0\xa7", "\xc0\xbb"},  // 위 then 을: the same lead byte
      {"\xb0\xa1", "\xb1\xa1"},  // 가 then 괌: the same trail byte
  };
  for (const auto& c : cases) {
    ConsoleHost host(10, 4);
    host.SetCursorPosition(3, 1);
    host.Write(c.before);
    host.TakeDamage();
    host.SetCursorPosition(3, 1);
    host.Write(c.after);
    const console::Damage damage = host.TakeDamage();
    EXPECT_TRUE(damage.CellDamaged(3, 1, host.Width())) << c.after;
    EXPECT_TRUE(damage.CellDamaged(4, 1, host.Width())) << c.after;
    EXPECT_EQ(std::count(damage.cells.begin(), damage.cells.end(), 1), 2) << c.after;
  }
}

// ---- Time --------------------------------------------------------------------------------------

TEST(ConsoleHostTime, PausesGoThroughThePresenter) {
  ConsoleHost host{20, 5};
  FakePresenter presenter;
  host.AttachPresenter(&presenter);
  host.Pause(10);
  host.Pause(250);
  EXPECT_EQ(presenter.pausedMs, 260);
}

}  // namespace
