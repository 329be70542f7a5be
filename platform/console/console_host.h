#pragma once
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/bitmap.h"
#include "platform/console/input_record.h"
#include "platform/console/presenter.h"
#include "platform/console/zeroed_memory.h"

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

// The console: the one model of what is on screen and of what has been typed. Screens change it
// through the stage primitives; presenters read it and feed it input records.
class ConsoleHost {
 public:
  ConsoleHost(int width = 90, int height = 30);

  void AttachPresenter(Presenter* presenter) { presenter_ = presenter; }
  Presenter* presenter() const { return presenter_; }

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

  // ---- Input (typed_input.cpp) ---------------------------------------------------------------
  // Records waiting to be read are kept up to kMaxQueuedRecords, as a console's input buffer is
  // finite: past that the oldest goes, so a flood of keys neither grows memory nor hides the
  // user's latest click.
  static constexpr size_t kMaxQueuedRecords = 4096;
  void PushInput(const InputRecord& record);
  size_t QueuedRecords() const { return queue_.size(); }

  // Mouse mode: records are read one at a time, nothing is echoed. Every read of standard input
  // (the line reads below) puts line input with echo back first.
  void EnableMouseMode() { mouseMode_ = true; }
  bool MouseMode() const { return mouseMode_; }

  // One input record of any kind (waits for one).
  InputRecord ReadRecord();
  // getchar: the next byte of the typed line ('\n' ends it); reads a new line when none is left.
  int ReadChar();
  // What "%d" reads: blanks and empty lines skipped, an optional sign, digits; 0 when the first
  // other character is not part of a number (that character stays unread).
  int ReadNumber();
  // The rest of the typed line without its line end (a new line when none is left).
  std::string ReadLine();
  // _getch: one key without echo, as a code page 949 byte (a two-byte character gives its lead
  // byte, then its trail byte at the next call). Enter gives '\r'.
  int ReadKey();
  // Empties both the unread rest of the line and the queue of records.
  void DropTypedInput();

  // ---- Time, boxes, the end ------------------------------------------------------------------
  void Pause(int ms);
  std::tm LocalTime();
  void ShowMessageBox(const std::string& captionUtf8, const std::string& textUtf8);
  void ReportSoundStarted(const std::string& file);
  // Shows the last state, lets the presenter restore what it changed, and ends the process.
  [[noreturn]] void Exit(int code);

  // Shows the current state now (the host calls this itself before it waits).
  void Present();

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
  void NewLine();
  void Scroll();
  void PutSingle(uint8_t byte);
  void PutDouble(uint8_t lead, uint8_t trail);
  void FlushPendingLead();
  void WaitForRecord();
  InputRecord TakeRecord();
  void ReadLineIntoBuffer();
  void EchoErase(size_t columns);

  Presenter* presenter_ = nullptr;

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

  std::deque<InputRecord> queue_;
  std::string lineRest_;  // unread rest of the typed line, '\n' included
  bool mouseMode_ = false;
  int pendingKeyTrail_ = -1;
};

// Inline: presenters ask for every covered pixel they draw.
inline const uint8_t* ConsoleHost::PicturePixel(int px, int py) const {
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  const size_t at = static_cast<size_t>(py) * PixelWidth() + px;
  const uint8_t mark = mask_[at];
  if (mark == 0) return kBlack;
  if (mark == kOwnPixels) return &ownPixels_[at * 3];
  const PixelSource& source = sources_[mark - 1];
  return source.bitmap->Pixel(px - source.x, py - source.y);
}

}  // namespace console
