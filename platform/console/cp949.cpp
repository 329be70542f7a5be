#include "platform/console/cp949.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace cp949 {
namespace {

// Both directions built once from glibc's CP949 converter: every two-byte code is tried.
struct Tables {
  std::vector<char32_t> twoByte;                       // (lead - 0x81) * 256 + trail
  std::unordered_map<char32_t, uint16_t> fromUnicode;  // two-byte codes, lead << 8 | trail
};

const Tables& GetTables() {
  static const Tables tables = [] {
    Tables t;
    t.twoByte.assign(0x7E * 256, 0);
    iconv_t cd = iconv_open("UTF-32LE", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) return t;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x41; trail <= 0xFE; ++trail) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = 2, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
            outLeft != 4) {
          continue;
        }
        char32_t c = static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8 |
                     static_cast<uint8_t>(out[2]) << 16 | static_cast<char32_t>(static_cast<uint8_t>(out[3])) << 24;
        t.twoByte[(lead - 0x81) * 256 + trail] = c;
        t.fromUnicode.emplace(c, static_cast<uint16_t>(lead << 8 | trail));
      }
    }
    iconv_close(cd);
    return t;
  }();
  return tables;
}

}  // namespace

char32_t ToUnicode(uint8_t lead, uint8_t trail) {
  if (lead < 0x80) return lead;
  if (!IsLeadByte(lead) || trail < 0x41 || trail == 0xFF) return 0;
  return GetTables().twoByte[(lead - 0x81) * 256 + trail];
}

std::string FromUnicode(char32_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  const auto& map = GetTables().fromUnicode;
  auto it = map.find(c);
  if (it == map.end()) return {};
  return std::string{static_cast<char>(it->second >> 8), static_cast<char>(it->second & 0xFF)};
}

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  const uint8_t first = static_cast<uint8_t>(text[pos]);
  const int extra = first < 0x80 ? 0 : (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) {
    ++pos;
    return first;
  }
  if (extra < 0 || pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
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
      c = (IsLeadByte(b) && i + 1 < text.size()) ? ToUnicode(b, static_cast<uint8_t>(text[i + 1])) : 0;
      if (c != 0) ++i;
      else c = U'?';
    }
    AppendUtf8(out, c);
  }
  return out;
}

const char* Literal(const char* utf8) {
  static std::mutex mutex;
  static std::unordered_map<const char*, std::unique_ptr<std::string>> cache;
  std::lock_guard lock(mutex);
  auto& slot = cache[utf8];
  if (!slot) slot = std::make_unique<std::string>(FromUtf8(utf8));
  return slot->c_str();
}

}  // namespace cp949
