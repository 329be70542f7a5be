#include "tests/support/terminal_model.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console/cp949.h"

namespace testing_support {

TerminalModel::TerminalModel(int columns, int rows, terminal::AmbiguousWidth ambiguous)
    : columns_(columns), rows_(rows), ambiguous_(ambiguous),
      grid_(static_cast<size_t>(columns) * rows, " "), fg_(static_cast<size_t>(columns) * rows, 39) {}

std::string TerminalModel::Row(int y) const {
  std::string row;
  for (int x = 0; x < columns_; ++x) row += At(x, y);
  return row;
}

void TerminalModel::Put(char32_t c, const std::string& utf8) {
  int width = 1;
  if (terminal::IsWide(c)) width = 2;
  else if (c >= 0x80 && ambiguous_ == terminal::AmbiguousWidth::Wide) width = 2;
  if (pendingWrap_ || x_ + width > columns_) {
    x_ = 0;
    y_ = std::min(y_ + 1, rows_ - 1);
    pendingWrap_ = false;
  }
  const size_t i = static_cast<size_t>(y_) * columns_ + x_;
  grid_[i] = utf8;
  fg_[i] = currentFg_;
  if (width == 2) grid_[i + 1] = "";
  x_ += width;
  if (x_ >= columns_) {
    x_ = columns_ - 1;
    pendingWrap_ = true;
  }
}

void TerminalModel::Csi(std::string_view params, char final) {
  const bool privateMode = !params.empty() && params[0] == '?';
  if (privateMode) params.remove_prefix(1);
  std::vector<int> p;
  for (size_t start = 0; start <= params.size();) {
    size_t end = params.find(';', start);
    if (end == std::string_view::npos) end = params.size();
    p.push_back(std::atoi(std::string(params.substr(start, end - start)).c_str()));
    start = end + 1;
  }
  auto arg = [&](size_t i, int fallback) { return i < p.size() && p[i] != 0 ? p[i] : fallback; };
  pendingWrap_ = false;
  if (privateMode) {
    if (final != 'h' && final != 'l') return;
    for (int mode : p) {
      if (mode == 25) cursorVisible_ = final == 'h';
      if (mode == 1049) alternate_ = final == 'h';
      if (mode == 1003) mouse_ = final == 'h';
    }
    return;
  }
  switch (final) {
    case 'H': y_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1); x_ = std::clamp(arg(1, 1) - 1, 0, columns_ - 1); break;
    case 'G': x_ = std::clamp(arg(0, 1) - 1, 0, columns_ - 1); break;
    case 'C': x_ = std::min(x_ + arg(0, 1), columns_ - 1); break;
    case 'D': x_ = std::max(x_ - arg(0, 1), 0); break;
    case 'J':
      std::fill(grid_.begin(), grid_.end(), " ");
      break;
    case 'm':
      for (int v : p)
        if ((v >= 30 && v <= 39) || (v >= 90 && v <= 97)) currentFg_ = v;
        else if (v == 0) currentFg_ = 39;
      break;
    case 't': case 'q': case 'n': case 'c':
      break;
    default:
      unknown += final;
  }
}

void TerminalModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::string_view in = pending_;
  size_t pos = 0;
  while (pos < in.size()) {
    const uint8_t b = static_cast<uint8_t>(in[pos]);
    if (b == 0x1B) {
      if (pos + 1 >= in.size()) break;
      const char kind = in[pos + 1];
      if (kind == '[') {
        size_t end = pos + 2;
        while (end < in.size() && !(in[end] >= 0x40 && in[end] <= 0x7E)) ++end;
        if (end >= in.size()) break;
        std::string_view params = in.substr(pos + 2, end - pos - 2);
        // Intermediate bytes (DECSCUSR's blank) belong to sequences we only accept.
        if (params.find(' ') == std::string_view::npos) Csi(params, in[end]);
        pos = end + 1;
      } else if (kind == ']' || kind == '_' || kind == 'P') {
        size_t end = pos + 2;
        size_t after = 0;
        for (; end < in.size(); ++end) {
          if (in[end] == 0x07 && kind == ']') { after = end + 1; break; }
          if (in[end] == 0x1B && end + 1 < in.size() && in[end + 1] == '\\') { after = end + 2; break; }
        }
        if (!after) break;
        std::string_view body = in.substr(pos + 2, end - pos - 2);
        if (kind == ']' && (body.starts_with("2;") || body.starts_with("0;"))) title_ = std::string(body.substr(2));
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
    if (b == '\r') { x_ = 0; pendingWrap_ = false; ++pos; continue; }
    if (b == '\b') { x_ = std::max(x_ - 1, 0); pendingWrap_ = false; ++pos; continue; }
    if (b < 0x20 || b == 0x7F) { stray += static_cast<char>(b); ++pos; continue; }
    size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (pos + length > in.size()) break;
    size_t p = pos;
    const char32_t c = cp949::DecodeUtf8(in, p);
    const std::string utf8(in.substr(pos, p - pos));
    pos = p;
    if (c >= 0x80 && c < 0xA0) {
      stray += utf8;
      continue;
    }
    Put(c, utf8);
  }
  pending_.erase(0, pos);
}

}  // namespace testing_support
