#include "platform/console/screen_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/console/cp949.h"

namespace console {

bool Damage::Any() const {
  return full || cursor || title || std::find(cells.begin(), cells.end(), 1) != cells.end();
}

ScreenBuffer::ScreenBuffer(int width, int height) : width_(width), height_(height) {
  cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
  maskSize_ = static_cast<size_t>(PixelWidth()) * PixelHeight();
  mask_ = ZeroedBytes(maskSize_);
  damagedCells_.assign(cells_.size(), 0);
}

ScreenBuffer::ZeroedBytes::ZeroedBytes(size_t size) {
  if (size == 0) return;
  bytes = std::unique_ptr<uint8_t, FreeZeroedBlock>(AllocateZeroed(size), FreeZeroedBlock{size});
}

// ---- Damage ------------------------------------------------------------------------------------

void ScreenBuffer::Touch(int x, int y) { damagedCells_[static_cast<size_t>(y) * width_ + x] = 1; }

void ScreenBuffer::TouchAll() { fullDamage_ = true; }

Damage ScreenBuffer::TakeDamage() {
  Damage damage;
  damage.full = fullDamage_;
  damage.cells.assign(cells_.size(), 0);
  damage.cells.swap(damagedCells_);
  damage.cursor = cursorDamage_;
  damage.title = titleDamage_;
  fullDamage_ = cursorDamage_ = titleDamage_ = false;
  return damage;
}

// ---- Cells -------------------------------------------------------------------------------------

namespace {

// One pixel row of a cell's coverage mask is kCellWidth bytes: one 64-bit word.
static_assert(kCellWidth == sizeof(uint64_t));

uint64_t LoadWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

void ScreenBuffer::ClearMaskOverCell(int x, int y) {
  uint64_t had = 0;
  uint8_t* row = &mask_[static_cast<size_t>(y) * kCellHeight * PixelWidth() + x * kCellWidth];
  for (int py = 0; py < kCellHeight; ++py, row += PixelWidth()) {
    const uint64_t word = LoadWord(row);
    if (word == 0) continue;  // written only where a picture lay, so the rest stays untouched
    had |= word;
    std::memset(row, 0, kCellWidth);
  }
  if (!had) return;
  Touch(x, y);
  ForgetShownCopies(x * kCellWidth, y * kCellHeight, kCellWidth, kCellHeight);
}

// Writing over one half of a two-byte character blanks its other half, as the console does.
void ScreenBuffer::BreakCharacterAt(int x, int y) {
  const Cell& cell = At(x, y);
  int other = cell.part == Cell::Part::Lead ? x + 1 : cell.part == Cell::Part::Trail ? x - 1 : -1;
  if (other < 0 || other >= width_) return;
  Cell blank{' ', At(other, y).attr, Cell::Part::Single};
  if (At(other, y) != blank) {
    At(other, y) = blank;
    Touch(other, y);
  }
  ClearMaskOverCell(other, y);
}

void ScreenBuffer::PutCell(int x, int y, Cell cell) {
  if (At(x, y) != cell) {
    At(x, y) = cell;
    Touch(x, y);
  }
  ClearMaskOverCell(x, y);
}

void ScreenBuffer::NewLine() {
  cursorX_ = 0;
  if (++cursorY_ >= height_) {
    Scroll();
    cursorY_ = height_ - 1;
  }
  cursorDamage_ = true;
}

void ScreenBuffer::EraseBack(size_t columns) {
  for (size_t i = 0; i < columns; ++i) {
    if (cursorX_ > 0) {
      --cursorX_;
    } else if (cursorY_ > 0) {
      --cursorY_;
      cursorX_ = width_ - 1;
    }
    PutCell(cursorX_, cursorY_, Cell{' ', attr_, Cell::Part::Single});
  }
  cursorDamage_ = true;
}

void ScreenBuffer::Scroll() {
  std::move(cells_.begin() + width_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width_, cells_.end(), Cell{' ', attr_, Cell::Part::Single});
  // Scrolling repaints the window, so no picture survives it.
  ClearCoveredMask();
  ClearPictureCopies();
  TouchAll();
}

void ScreenBuffer::PutSingle(uint8_t byte) {
  BreakCharacterAt(cursorX_, cursorY_);
  PutCell(cursorX_, cursorY_, Cell{byte, attr_, Cell::Part::Single});
  if (++cursorX_ >= width_) NewLine();
  cursorDamage_ = true;
}

void ScreenBuffer::PutDouble(uint8_t lead, uint8_t trail) {
  if (cursorX_ == width_ - 1) {
    // Does not fit at the end of the row: the last cell stays blank and the character wraps whole.
    BreakCharacterAt(cursorX_, cursorY_);
    PutCell(cursorX_, cursorY_, Cell{' ', attr_, Cell::Part::Single});
    NewLine();
  }
  BreakCharacterAt(cursorX_, cursorY_);
  BreakCharacterAt(cursorX_ + 1, cursorY_);
  const Cell leadCell{lead, attr_, Cell::Part::Lead};
  const Cell trailCell{trail, attr_, Cell::Part::Trail};
  // Both halves show one glyph of both bytes: a change of either byte redraws both cells.
  const bool changed =
      At(cursorX_, cursorY_) != leadCell || At(cursorX_ + 1, cursorY_) != trailCell;
  PutCell(cursorX_, cursorY_, leadCell);
  PutCell(cursorX_ + 1, cursorY_, trailCell);
  if (changed) {
    Touch(cursorX_, cursorY_);
    Touch(cursorX_ + 1, cursorY_);
  }
  cursorX_ += 2;
  if (cursorX_ >= width_) NewLine();
  cursorDamage_ = true;
}

void ScreenBuffer::FlushPendingLead() {
  if (pendingLead_ < 0) return;
  pendingLead_ = -1;
  PutSingle('?');
}

void ScreenBuffer::Write(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (pendingLead_ >= 0) {
      const uint8_t lead = static_cast<uint8_t>(pendingLead_);
      pendingLead_ = -1;
      if (cp949::ToUnicode(lead, b) != 0) {
        PutDouble(lead, b);
        continue;
      }
      PutSingle('?');
    }
    if (b == '\n') {
      NewLine();
    } else if (b == 0) {
      PutSingle(' ');
    } else if (cp949::IsLeadByte(b)) {
      pendingLead_ = b;  // completed by the next byte, here or in the next write
    } else if (b < 0x20 || b >= 0x7F) {
      PutSingle('?');
    } else {
      PutSingle(b);
    }
  }
}

void ScreenBuffer::SetCursorPosition(int x, int y) {
  FlushPendingLead();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  if (x != cursorX_ || y != cursorY_) cursorDamage_ = true;
  cursorX_ = x;
  cursorY_ = y;
}

void ScreenBuffer::SetCursorVisible(bool visible) {
  if (visible != cursorVisible_) cursorDamage_ = true;
  cursorVisible_ = visible;
}

void ScreenBuffer::SetTitle(const std::string& utf8) {
  if (utf8 != title_) titleDamage_ = true;
  title_ = utf8;
}

void ScreenBuffer::Clear() {
  pendingLead_ = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) PutCell(x, y, Cell{' ', attr_, Cell::Part::Single});
  ClearPictureCopies();
  buttons_.clear();
  SetCursorPosition(0, 0);
}

void ScreenBuffer::Resize(int width, int height) {
  pendingLead_ = -1;
  wayBack_ = {};
  buttons_.clear();
  if (width == width_ && height == height_) {
    Repaint();
    return;
  }
  std::vector<Cell> cells(static_cast<size_t>(width) * height, Cell{});
  for (int y = 0; y < std::min(height, height_); ++y)
    for (int x = 0; x < std::min(width, width_); ++x)
      cells[static_cast<size_t>(y) * width + x] = At(x, y);
  // A two-byte character cut in half by the new right edge loses its lead too.
  if (width < width_)
    for (int y = 0; y < std::min(height, height_); ++y) {
      Cell& last = cells[static_cast<size_t>(y) * width + width - 1];
      if (last.part == Cell::Part::Lead) last = Cell{' ', last.attr, Cell::Part::Single};
    }
  width_ = width;
  height_ = height;
  cells_ = std::move(cells);
  maskSize_ = static_cast<size_t>(PixelWidth()) * PixelHeight();
  mask_ = ZeroedBytes(maskSize_);
  ClearPictureCopies();
  damagedCells_.assign(cells_.size(), 0);
  cursorX_ = std::min(cursorX_, width_ - 1);
  cursorY_ = std::min(cursorY_, height_ - 1);
  TouchAll();
  cursorDamage_ = true;
}

void ScreenBuffer::Repaint() {
  // A cell is damaged where any picture pixel lay over it; the mask is then cleared whole.
  const uint8_t* row = mask_.data();
  for (int y = 0; y < height_; ++y) {
    for (int py = 0; py < kCellHeight; ++py, row += PixelWidth()) {
      for (int x = 0; x < width_; ++x)
        if (LoadWord(row + x * kCellWidth)) Touch(x, y);
    }
  }
  ClearCoveredMask();
  ClearPictureCopies();
}

void ScreenBuffer::ClearCoveredMask() {
  // A word at a time, and only the words that hold coverage.
  static_assert(kCellWidth % sizeof(uint64_t) == 0);
  for (size_t i = 0; i < maskSize_; i += sizeof(uint64_t))
    if (LoadWord(&mask_[i])) std::memset(&mask_[i], 0, sizeof(uint64_t));
}

// ---- Pictures ----------------------------------------------------------------------------------

void ScreenBuffer::ClearPictureCopies() {
  pictureCopies_.clear();
  copyShown_.clear();
  // Called once no pixel is covered any more: nothing refers to the sources or the own copy.
  sources_.clear();
  ownPixels_ = ZeroedBytes();
}

uint8_t ScreenBuffer::SourceMark(const Bitmap& bitmap, int x, int y) {
  constexpr size_t kMostSources = kOwnPixels - 1;
  for (size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i].bitmap == &bitmap && sources_[i].x == x && sources_[i].y == y)
      return static_cast<uint8_t>(i + 1);
  if (sources_.size() == kMostSources) DropUnusedSources();
  // More pictures showing at once than marks: the rest are copied, as Copied ones are.
  if (sources_.size() == kMostSources) return kOwnPixels;
  sources_.push_back({&bitmap, x, y});
  return static_cast<uint8_t>(sources_.size());
}

void ScreenBuffer::DropUnusedSources() {
  std::vector<uint8_t> newMark(kOwnPixels + 1, 0);  // first: whether any pixel has the mark
  for (size_t i = 0; i < maskSize_; i += sizeof(uint64_t)) {
    if (!LoadWord(&mask_[i])) continue;  // pages never written stay unwritten
    for (size_t k = i; k < i + sizeof(uint64_t); ++k) newMark[mask_[k]] = 1;
  }
  newMark[0] = 0;
  newMark[kOwnPixels] = kOwnPixels;
  std::vector<PixelSource> kept;
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (!newMark[i + 1]) continue;
    kept.push_back(sources_[i]);
    newMark[i + 1] = static_cast<uint8_t>(kept.size());
  }
  for (size_t i = 0; i < maskSize_; i += sizeof(uint64_t)) {
    if (!LoadWord(&mask_[i])) continue;
    for (size_t k = i; k < i + sizeof(uint64_t); ++k) mask_[k] = newMark[mask_[k]];
  }
  sources_ = std::move(kept);
}

void ScreenBuffer::ForgetShownCopies(int x, int y, int w, int h) {
  for (size_t i = 0; i < pictureCopies_.size(); ++i) {
    const PictureCopy& copy = pictureCopies_[i];
    if (copy.x < x + w && x < copy.x + copy.w && copy.y < y + h && y < copy.y + copy.h)
      copyShown_[i] = false;
  }
}

bool ScreenBuffer::ShownWhole(const PictureCopy& copy) const {
  for (size_t i = 0; i < pictureCopies_.size(); ++i)
    if (copyShown_[i] && pictureCopies_[i] == copy) return true;
  return false;
}

void ScreenBuffer::RecordPictureCopy(const PictureCopy& copy) {
  if (copy.w <= 0 || copy.h <= 0) return;
  // A copy that the new one hides entirely is dropped; so is the oldest beyond the most kept.
  constexpr size_t kMostCopies = 256;  // far more than any screen shows at once
  size_t kept = 0;
  for (size_t i = 0; i < pictureCopies_.size(); ++i) {
    const PictureCopy& old = pictureCopies_[i];
    if (old.x >= copy.x && old.y >= copy.y && old.x + old.w <= copy.x + copy.w &&
        old.y + old.h <= copy.y + copy.h)
      continue;
    pictureCopies_[kept] = old;
    copyShown_[kept] = copyShown_[i];
    ++kept;
  }
  pictureCopies_.resize(kept);
  copyShown_.resize(kept);
  if (pictureCopies_.size() >= kMostCopies) {
    pictureCopies_.erase(pictureCopies_.begin());
    copyShown_.erase(copyShown_.begin());
  }
  pictureCopies_.push_back(copy);
  copyShown_.push_back(true);
}

void ScreenBuffer::DrawPicture(const Bitmap& bitmap, int x, int y, int w, int h,
                               LayerPixels pixels) {
  w = std::min(w, bitmap.width);
  h = std::min(h, bitmap.height);
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, PixelWidth()), y1 = std::min(y + h, PixelHeight());
  const PictureCopy copy{&bitmap, x0, y0, x0 - x, y0 - y, x1 - x0, y1 - y0};
  // The same copy again, with nothing drawn or cleared over it since, changes no pixel: the
  // menu copies its nine buttons before every read, the splash its logo 256 times.
  if (copy.w > 0 && copy.h > 0 && ShownWhole(copy)) {
    RecordPictureCopy(copy);
    return;
  }
  if (copy.w <= 0 || copy.h <= 0) {
    RecordPictureCopy(copy);
    return;
  }
  const uint8_t mark = pixels == LayerPixels::FromBitmap ? SourceMark(bitmap, x, y) : kOwnPixels;
  if (mark == kOwnPixels && !ownPixels_.data()) ownPixels_ = ZeroedBytes(maskSize_ * 3);
  bool changed = false;
  for (int py = y0; py < y1; ++py) {
    const uint8_t* src = bitmap.Pixel(x0 - x, py - y);
    const size_t first = static_cast<size_t>(py) * PixelWidth() + x0;
    uint8_t* mask = &mask_[first];
    for (int px = x0; px < x1; ++px, src += 3, ++mask) {
      const bool same = *mask && std::memcmp(PicturePixel(px, py), src, 3) == 0;
      if (mark == kOwnPixels) std::memcpy(&ownPixels_[(first + (px - x0)) * 3], src, 3);
      *mask = mark;
      if (same) continue;
      changed = true;
      Touch(px / kCellWidth, py / kCellHeight);
    }
  }
  if (changed) ForgetShownCopies(copy.x, copy.y, copy.w, copy.h);
  RecordPictureCopy(copy);
}

}  // namespace console
