/*
 * Carries field values between the code page 949 bytes of a SpecRecord and UTF-8 text. Both
 * directions drop leading spaces, so padding is not taken for part of a value. Text to be shown or
 * quoted has its control characters masked, while text to be stored is refused for them; both rest
 * on the same test, ControlLength.
 */
#include "exchange/exchange_fields.h"

#include <algorithm>

#include "platform/console/cp949.h"
#include "platform/messages/messages.h"

namespace {

constexpr size_t kQuotedMax = 40;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The length of the control character at text[i] in UTF-8, C1 (U+0080 to U+009F, C2 80 to C2 9F)
// included; 0 when there is none.
size_t ControlLength(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (IsControl(c)) return 1;
  if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return 2;
  return 0;
}

// UTF-8 text with every control character as '?'.
std::string Masked(std::string_view text) {
  std::string masked;
  for (size_t i = 0; i < text.size();) {
    if (const size_t length = ControlLength(text, i)) {
      masked += '?';
      i += length;
    } else {
      masked += text[i++];
    }
  }
  return masked;
}

}  // namespace

std::string ShownText(std::string_view cp949) { return Masked(cp949::ToUtf8(cp949)); }

std::string QuotedText(std::string_view utf8) {
  size_t cut = 0;
  for (size_t characters = 0; cut < utf8.size(); ++cut) {
    // Continuation bytes are not counted, so the break falls on the first byte of the 41st
    // character and splits none. A text of exactly 40 characters runs to its end and gets no dots.
    if ((static_cast<unsigned char>(utf8[cut]) & 0xC0) != 0x80 && characters++ == kQuotedMax) break;
  }
  std::string quoted(1, '"');
  quoted += Masked(utf8.substr(0, cut));
  quoted += cut < utf8.size() ? "...\"" : "\"";
  return quoted;
}

std::string ExportedField(const char* field) {
  std::string_view text = field;
  // For an empty or all-space field the search gives npos, which min turns into the whole length,
  // leaving an empty text.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return ShownText(text);
}

StoredField StoreField(SpecRecord& record, SpecField field, std::string_view utf8) {
  StoredField stored;
  utf8.remove_prefix(std::min(utf8.find_first_not_of(' '), utf8.size()));
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\n' || utf8[i] == '\r') {
      stored.refused = _("holds a line break");
      return stored;
    }
    if (ControlLength(utf8, i)) {
      stored.refused = _("holds a control character");
      return stored;
    }
  }
  SetSpecField(record, field, cp949::FromUtf8(utf8));
  stored.given = utf8;
  // Read back from the record, so that a cut or a '?' shows as a difference from `given`.
  stored.kept = cp949::ToUtf8(record[field]);
  return stored;
}
