/*
 * Converts between code page 949, Unicode and UTF-8, one character at a time. The string
 * conversions chain the single-character functions: FromUtf8 decodes and then looks up bytes,
 * ToUtf8 looks up a character and then encodes it. ASCII passes through unchanged without touching
 * the tables.
 */
#include "platform/console/cp949.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "tables/cp949_tables.h"

namespace cp949 {

char32_t ToUnicode(uint8_t lead, uint8_t trail) {
  using namespace tables;
  // A single byte stands for itself and trail is ignored.
  if (lead < 0x80) return lead;
  if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail || trail > kLastTrail) return 0;
  return kToUnicode[(lead - kFirstLead) * kTrailCount + trail - kFirstTrail];
}

std::string FromUnicode(char32_t c) {
  using namespace tables;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  // The search key keeps the character in its upper 16 bits, so larger values would not fit.
  if (c > 0xFFFF) return {};
  const uint32_t* end = kFromUnicode + kFromUnicodeCount;
  // Entries are sorted, with the character above its two bytes: U+AC00 with bytes B0 A1 is
  // 0xAC00B0A1. The key's low half is zero, so the search lands on the first entry for c.
  const uint32_t* found = std::lower_bound(kFromUnicode, end, static_cast<uint32_t>(c) << 16);
  if (found == end || *found >> 16 != c) return {};
  return std::string{static_cast<char>(*found >> 8 & 0xFF), static_cast<char>(*found & 0xFF)};
}

// Needs pos < text.size(). Errors advance by one byte only, so a caller's loop still ends and
// decoding resumes at the next byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  const uint8_t first = static_cast<uint8_t>(text[pos]);
  const int extra = first < 0x80             ? 0
                    : (first & 0xE0) == 0xC0 ? 1
                    : (first & 0xF0) == 0xE0 ? 2
                    : (first & 0xF8) == 0xF0 ? 3
                                             : -1;
  if (extra == 0) {
    ++pos;
    return first;
  }
  if (extra < 0 || pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for one, two or three
  // continuation bytes.
  char32_t c = first & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const uint8_t next = static_cast<uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    c = c << 6 | (next & 0x3F);
  }
  pos += extra + 1;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    std::string bytes = FromUnicode(DecodeUtf8(utf8, pos));
    out += bytes.empty() ? std::string("?") : bytes;
  }
  return out;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    char32_t c = b;
    if (b >= 0x80) {
      c = (IsLeadByte(b) && i + 1 < text.size()) ? ToUnicode(b, static_cast<uint8_t>(text[i + 1]))
                                                 : 0;
      // Only a valid pair consumes its second byte; after a bad lead, that byte is read again on
      // its own.
      if (c != 0)
        ++i;
      else
        c = U'?';
    }
    AppendUtf8(out, c);
  }
  return out;
}

// The cache is keyed by address, not by content, so the argument must be storage that never
// changes or gets reused, such as a literal. Entries are never removed, which keeps the returned
// pointers valid.
const char* Literal(const char* utf8) {
  static std::mutex mutex;
  static std::unordered_map<const char*, std::unique_ptr<std::string>> cache;
  std::lock_guard lock(mutex);
  auto& slot = cache[utf8];
  if (!slot) slot = std::make_unique<std::string>(FromUtf8(utf8));
  return slot->c_str();
}

}  // namespace cp949
