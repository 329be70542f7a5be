#include "exchange/utf8_check.h"

namespace {

// The length of the well-formed UTF-8 character at text[pos], or 0 when there is none.
size_t CharacterLength(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned first = byte(pos);
  if (first < 0x80) return 1;
  // The allowed range of the second byte narrows for the forms that would be overlong,
  // surrogates or past U+10FFFF.
  size_t length;
  unsigned low = 0x80, high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    const unsigned next = byte(pos + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

}  // namespace

std::optional<int> FirstLineNotUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = CharacterLength(text, pos);
    if (length == 0) return 1 + LineBreaksIn(text.substr(0, pos));
    pos += length;
  }
  return std::nullopt;
}

int LineBreaksIn(std::string_view text) {
  int breaks = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++breaks;
  }
  return breaks;
}
