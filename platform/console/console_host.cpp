#include "platform/console/console_host.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console/cp949.h"

namespace console {

bool Damage::Any() const {
  return full || cursor || title || std::find(cells.begin(), cells.end(), 1) != cells.end();
}

ConsoleHost::ConsoleHost(int width, int height) : width_(width), height_(height) {
  cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
  pixels_.assign(static_cast<size_t>(PixelWidth()) * PixelHeight() * 3, 0);
  mask_.assign(static_cast<size_t>(PixelWidth()) * PixelHeight(), 0);
  damagedCells_.assign(cells_.size(), 0);
}

// ---- Damage ------------------------------------------------------------------------------------

void ConsoleHost::Touch(int x, int y) { damagedCells_[static_cast<size_t>(y) * width_ + x] = 1; }

void ConsoleHost::TouchAll() { fullDamage_ = true; }

Damage ConsoleHost::TakeDamage() {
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

void ConsoleHost::ClearMaskOverCell(int x, int y) {
  bool had = false;
  for (int py = y * kCellHeight; py < (y + 1) * kCellHeight; ++py) {
    uint8_t* row = &mask_[static_cast<size_t>(py) * PixelWidth() + x * kCellWidth];
    for (int i = 0; i < kCellWidth; ++i) {
      had |= row[i] != 0;
      row[i] = 0;
    }
  }
  if (had) Touch(x, y);
}

// Writing over one half of a two-byte character blanks its other half, as the console does.
void ConsoleHost::BreakCharacterAt(int x, int y) {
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

void ConsoleHost::PutCell(int x, int y, Cell cell) {
  if (At(x, y) != cell) {
    At(x, y) = cell;
    Touch(x, y);
  }
  ClearMaskOverCell(x, y);
}

void ConsoleHost::NewLine() {
  cursorX_ = 0;
  if (++cursorY_ >= height_) {
    Scroll();
    cursorY_ = height_ - 1;
  }
  cursorDamage_ = true;
}

void ConsoleHost::Scroll() {
  std::move(cells_.begin() + width_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width_, cells_.end(), Cell{' ', attr_, Cell::Part::Single});
  // Scrolling repaints the window, so no picture survives it.
  std::fill(mask_.begin(), mask_.end(), 0);
  pictureCopies_.clear();
  TouchAll();
}

void ConsoleHost::PutSingle(uint8_t byte) {
  BreakCharacterAt(cursorX_, cursorY_);
  PutCell(cursorX_, cursorY_, Cell{byte, attr_, Cell::Part::Single});
  if (++cursorX_ >= width_) NewLine();
  cursorDamage_ = true;
}

void ConsoleHost::PutDouble(uint8_t lead, uint8_t trail) {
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

void ConsoleHost::FlushPendingLead() {
  if (pendingLead_ < 0) return;
  pendingLead_ = -1;
  PutSingle('?');
}

void ConsoleHost::Write(std::string_view bytes) {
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

void ConsoleHost::SetCursorPosition(int x, int y) {
  FlushPendingLead();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  if (x != cursorX_ || y != cursorY_) cursorDamage_ = true;
  cursorX_ = x;
  cursorY_ = y;
}

void ConsoleHost::SetCursorVisible(bool visible) {
  if (visible != cursorVisible_) cursorDamage_ = true;
  cursorVisible_ = visible;
}

void ConsoleHost::SetTitle(const std::string& utf8) {
  if (utf8 != title_) titleDamage_ = true;
  title_ = utf8;
}

void ConsoleHost::Clear() {
  pendingLead_ = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) PutCell(x, y, Cell{' ', attr_, Cell::Part::Single});
  pictureCopies_.clear();
  buttons_.clear();
  SetCursorPosition(0, 0);
}

void ConsoleHost::Resize(int width, int height) {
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
  pixels_.assign(static_cast<size_t>(PixelWidth()) * PixelHeight() * 3, 0);
  mask_.assign(static_cast<size_t>(PixelWidth()) * PixelHeight(), 0);
  pictureCopies_.clear();
  damagedCells_.assign(cells_.size(), 0);
  cursorX_ = std::min(cursorX_, width_ - 1);
  cursorY_ = std::min(cursorY_, height_ - 1);
  TouchAll();
  cursorDamage_ = true;
}

void ConsoleHost::Repaint() {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) ClearMaskOverCell(x, y);
  pictureCopies_.clear();
}

// ---- Pictures ----------------------------------------------------------------------------------

void ConsoleHost::RecordPictureCopy(const PictureCopy& copy) {
  if (copy.w <= 0 || copy.h <= 0) return;
  std::erase_if(pictureCopies_, [&](const PictureCopy& old) {
    return old.x >= copy.x && old.y >= copy.y && old.x + old.w <= copy.x + copy.w &&
           old.y + old.h <= copy.y + copy.h;
  });
  constexpr size_t kMostCopies = 256;  // far more than any screen shows at once
  if (pictureCopies_.size() >= kMostCopies) pictureCopies_.erase(pictureCopies_.begin());
  pictureCopies_.push_back(copy);
}

void ConsoleHost::DrawPicture(const Bitmap& bitmap, int x, int y, int w, int h) {
  w = std::min(w, bitmap.width);
  h = std::min(h, bitmap.height);
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, PixelWidth()), y1 = std::min(y + h, PixelHeight());
  RecordPictureCopy(PictureCopy{&bitmap, x0, y0, x0 - x, y0 - y, x1 - x0, y1 - y0});
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      const uint8_t* src = bitmap.Pixel(px - x, py - y);
      const size_t i = static_cast<size_t>(py) * PixelWidth() + px;
      uint8_t* dst = &pixels_[i * 3];
      if (mask_[i] && dst[0] == src[0] && dst[1] == src[1] && dst[2] == src[2]) continue;
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      mask_[i] = 1;
      Touch(px / kCellWidth, py / kCellHeight);
    }
  }
}

// ---- Presenting --------------------------------------------------------------------------------

void ConsoleHost::Present() {
  if (presenter_) presenter_->Present(*this);
}

// ---- Time, boxes, the end ----------------------------------------------------------------------

void ConsoleHost::Pause(int ms) {
  FlushPendingLead();
  // The presenter shows the state itself, inside the pause, so that drawing does not lengthen it.
  if (presenter_) presenter_->Pause(*this, ms);
}

std::tm ConsoleHost::LocalTime() {
  return presenter_ ? presenter_->LocalTime() : SystemLocalTime();
}

void ConsoleHost::ShowMessageBox(const std::string& captionUtf8, const std::string& textUtf8) {
  FlushPendingLead();
  Present();
  if (presenter_) presenter_->MessageBox(*this, captionUtf8, textUtf8);
}

void ConsoleHost::ReportSoundStarted(const std::string& file) {
  if (presenter_) presenter_->SoundStarted(file);
}

void ConsoleHost::Exit(int code) {
  FlushPendingLead();
  Present();
  if (presenter_) presenter_->Shutdown(code);
  std::exit(code);
}

}  // namespace console
