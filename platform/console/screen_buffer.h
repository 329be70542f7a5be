#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/bitmap.h"
#include "platform/console/zeroed_memory.h"

// The console's screen: the cells of code page 949 text, the picture layer over them, the cursor,
// the title, and what changed since a presenter last took it (the console host's, console_host.h).
namespace console {

// Layouts assume cells of 8 x 16 pixels.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// What a cell holds: one byte of code page 949 text and its foreground colour (0-15, on black).
// A two-byte character takes two cells: `Lead` then `Trail`.
struct Cell {
  enum class Part : uint8_t { Single, Lead, Trail };
  uint8_t byte = ' ';
  uint8_t attr = 7;
  Part part = Part::Single;

  bool operator==(const Cell&) const = default;
};

// Which cells changed since the presenter last took the damage. A cell is damaged when its text,
// its colour, or any picture pixel over it changed. Writing what is already there damages nothing.
struct Damage {
  bool full = false;           // everything (size changed, buffer scrolled, first frame)
  std::vector<uint8_t> cells;  // width * height flags, row by row
  bool cursor = false;         // position, visibility
  bool title = false;

  bool Any() const;
  bool CellDamaged(int x, int y, int width) const {
    return full || cells[static_cast<size_t>(y) * width + x];
  }
};

// What is on the console's screen. Screens change it through the stage primitives; presenters
// read it.
class ScreenBuffer {
 public:
  ScreenBuffer(int width, int height);

  // ---- Screen buffer -------------------------------------------------------------------------
  int Width() const { return width_; }
  int Height() const { return height_; }
  const Cell& CellAt(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }

  // Writes code page 949 bytes at the cursor in the current attribute. '\n' goes to column 0 of
  // the next row; a write past the last column wraps; a two-byte character that does not fit at
  // the end of a row wraps whole; writing below the last row scrolls up by one row. A lead byte
  // at the very end of a write waits for its trail in the next write. A lead byte without a
  // valid trail shows '?', a zero byte a blank, any other control byte '?'.
  void Write(std::string_view bytes);

  void SetCursorPosition(int x, int y);
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  void SetCursorVisible(bool visible);
  bool CursorVisible() const { return cursorVisible_; }

  void SetAttribute(uint8_t attr) { attr_ = attr; }
  uint8_t Attribute() const { return attr_; }

  void SetTitle(const std::string& utf8);
  const std::string& Title() const { return title_; }

  // "cls": every cell blank, every picture gone, cursor at (0, 0).
  void Clear();
  // "mode con": keeps the text that fits, removes every picture, and takes the way back away.
  void Resize(int width, int height);
  // The console repaints its cells over the whole window: every picture is gone, text stays.
  void Repaint();

  // ---- Picture layer: (width x 8) x (height x 16) pixels over the cells -----------------------
  // Copies the top-left `w` x `h` pixels of `bitmap` to pixel (x, y), clipped to the bitmap and
  // to the window. A picture stays until the cells under it are repainted. `Copied`: the layer
  // keeps the pixels itself, and the bitmap may go at once; `FromBitmap`: the layer only notes
  // which bitmap each pixel shows, so the bitmap must outlive the picture with its pixels
  // unchanged (the catalogue's do), and a picture shown costs no second copy of it.
  enum class LayerPixels { Copied, FromBitmap };
  void DrawPicture(const Bitmap& bitmap, int x, int y, int w, int h,
                   LayerPixels pixels = LayerPixels::Copied);
  int PixelWidth() const { return width_ * kCellWidth; }
  int PixelHeight() const { return height_ * kCellHeight; }
  bool Covered(int px, int py) const {
    return mask_[static_cast<size_t>(py) * PixelWidth() + px] != 0;
  }
  // Row `py` of the coverage mask (PixelWidth() bytes, not 0 where a picture lies).
  const uint8_t* MaskRow(int py) const { return &mask_[static_cast<size_t>(py) * PixelWidth()]; }
  // The R, G, B of the picture at pixel (px, py); black where none lies.
  const uint8_t* PicturePixel(int px, int py) const;

  // The picture copies that may still show, oldest first, for presenters that place whole
  // pictures rather than pixels (the terminal's kitty graphics). Which pixels show is still the
  // mask's say. Emptied with the whole layer (cls, repaint, resize, scroll); a copy that a later
  // one hides entirely is dropped, so the list stays as short as what is on screen. A bitmap
  // must outlive its copies and keep its pixels while they may show (the catalogue's live, as
  // they are, as long as the program).
  struct PictureCopy {
    const Bitmap* bitmap = nullptr;
    int x = 0, y = 0;  // window pixel of the copied part's top-left, clipped to the window
    int sourceX = 0, sourceY = 0;  // where that part starts in the bitmap
    int w = 0, h = 0;
    bool operator==(const PictureCopy&) const = default;
  };
  const std::vector<PictureCopy>& PictureCopies() const { return pictureCopies_; }

  // ---- The way back -----------------------------------------------------------------------------
  // A cell where a left click leads back from the screen shown. A presenter that cannot show the
  // whole console (a terminal too small) turns the user's Escape or click into a left click
  // there, so that the screen can still be left. The next Resize takes it away.
  struct WayBack {
    bool offered = false;
    int x = 0, y = 0;
  };
  void OfferWayBack(int x, int y) { wayBack_ = {true, x, y}; }
  const WayBack& WayBackCell() const { return wayBack_; }

  // ---- Buttons ---------------------------------------------------------------------------------
  // The buttons of a mouse screen, each a name (UTF-8) and the cell its zone answers at, for a
  // presenter that offers them besides the pointer: the web page, as buttons a keyboard and a
  // screen reader reach, pointing and clicking there as the mouse does. Clearing or resizing the
  // console takes them away.
  struct Button {
    std::string label;
    int x = 0, y = 0;
    bool operator==(const Button&) const = default;
  };
  void OfferButtons(std::vector<Button> buttons) { buttons_ = std::move(buttons); }
  const std::vector<Button>& Buttons() const { return buttons_; }

  // ---- Damage --------------------------------------------------------------------------------
  // What changed since the last call; the next call starts afresh. One presenter takes it.
  Damage TakeDamage();

 protected:
  // What typed input echoes through (typed_input.h): a line end as '\n' writes one, the
  // character held back at the end of a write shown as '?', and `columns` cells back from the
  // cursor blanked, the cursor with them, as Backspace takes back an echoed character.
  void NewLine();
  void FlushPendingLead();
  void EraseBack(size_t columns);

 private:
  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  void PutCell(int x, int y, Cell cell);
  void BreakCharacterAt(int x, int y);
  void ClearMaskOverCell(int x, int y);
  void RecordPictureCopy(const PictureCopy& copy);
  void ClearPictureCopies();
  // The copies over any pixel of the rectangle no longer show whole: something changed there.
  void ForgetShownCopies(int x, int y, int w, int h);
  // Whether `copy` was made and nothing drawn or cleared over it since.
  bool ShownWhole(const PictureCopy& copy) const;
  void Touch(int x, int y);
  void TouchAll();
  void Scroll();
  void PutSingle(uint8_t byte);
  void PutDouble(uint8_t lead, uint8_t trail);

  int width_;
  int height_;
  std::vector<Cell> cells_;
  // Memory the system gives zeroed and that takes room only where it is written: the pixels and
  // the mask of the window's parts that no picture ever covered cost nothing.
  struct ZeroedBytes {
    std::unique_ptr<uint8_t, FreeZeroedBlock> bytes;
    explicit ZeroedBytes(size_t size = 0);
    uint8_t& operator[](size_t i) const { return bytes.get()[i]; }
    uint8_t* data() const { return bytes.get(); }
  };
  void ClearCoveredMask();

  // Where each covered pixel's colour is: the bitmap of a source, or the layer's own copy.
  struct PixelSource {
    const Bitmap* bitmap = nullptr;
    int x = 0, y = 0;  // the window pixel of the bitmap's top-left
  };
  static constexpr uint8_t kOwnPixels = 255;  // the mask's mark of a pixel in ownPixels_
  uint8_t SourceMark(const Bitmap& bitmap, int x, int y);
  void DropUnusedSources();

  size_t maskSize_ = 0;
  ZeroedBytes mask_;       // per pixel: 0 none, 1 + i a pixel of sources_[i], or kOwnPixels
  ZeroedBytes ownPixels_;  // RGB of the pictures drawn Copied; allocated when first needed
  std::vector<PixelSource> sources_;
  std::vector<PictureCopy> pictureCopies_;
  std::vector<bool> copyShown_;  // per copy: every pixel of it still shows what it copied
  WayBack wayBack_;
  std::vector<Button> buttons_;
  int cursorX_ = 0;
  int cursorY_ = 0;
  bool cursorVisible_ = true;
  uint8_t attr_ = 7;
  std::string title_;
  int pendingLead_ = -1;

  std::vector<uint8_t> damagedCells_;
  bool fullDamage_ = true;
  bool cursorDamage_ = true;
  bool titleDamage_ = true;
};

// Inline: presenters ask for every covered pixel they draw.
inline const uint8_t* ScreenBuffer::PicturePixel(int px, int py) const {
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  const size_t at = static_cast<size_t>(py) * PixelWidth() + px;
  const uint8_t mark = mask_[at];
  if (mark == 0) return kBlack;
  if (mark == kOwnPixels) return &ownPixels_[at * 3];
  const PixelSource& source = sources_[mark - 1];
  return source.bitmap->Pixel(px - source.x, py - source.y);
}

}  // namespace console
