/*
 * Works out a file's encoding from its bytes and gives the text back as UTF-8, or an error with a
 * line number. A byte-order mark decides first: a UTF-16 mark sends the rest to FromUtf16, while
 * UTF-8's is stripped and holds the text to UTF-8. Without a mark, UTF-8 is tried before code page
 * 949, since some byte pairs are well formed in both.
 */
#include "exchange/text_decoding.h"

#include "exchange/utf8_check.h"
#include "platform/console/cp949.h"
#include "platform/messages/messages.h"

namespace {

constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

DecodedText Refused(int line, std::string message) {
  return DecodedText{"", "", ImportError{line, std::move(message)}};
}

// UTF-16 after its mark; a character cut in half, or half a surrogate pair, refuses the text.
DecodedText FromUtf16(std::string_view bytes, bool bigEndian) {
  DecodedText decoded{"",
                      bigEndian ? N_("UTF-16 (big-endian, with a byte-order mark)")
                                : N_("UTF-16 (little-endian, with a byte-order mark)"),
                      {}};
  const auto unit = [&](size_t i) -> char32_t {
    const auto byte = [&](size_t at) {
      return static_cast<char32_t>(static_cast<unsigned char>(bytes[at]));
    };
    return bigEndian ? byte(i) << 8 | byte(i + 1) : byte(i + 1) << 8 | byte(i);
  };
  const auto fault = [&](const char* what) {
    return Refused(1 + LineBreaksIn(decoded.utf8), what);
  };
  for (size_t i = 0; i < bytes.size(); i += 2) {
    if (i + 1 >= bytes.size()) return fault(_("the UTF-16 text ends in the middle of a character"));
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      // The pair needs all four bytes from i to i + 3; a missing low half becomes 0, which fails
      // the range test as a wrong one does.
      const char32_t low = i + 3 < bytes.size() ? unit(i + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) return fault(_("the UTF-16 text holds half a character"));
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step then passes the low
      // half, which would otherwise be refused as a lone one.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return fault(_("the UTF-16 text holds half a character"));
    }
    cp949::AppendUtf8(decoded.utf8, c);
  }
  return decoded;
}

// Whether every byte belongs to a code page 949 character.
bool IsCp949(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80) continue;
    if (!cp949::IsLeadByte(b) || i + 1 >= bytes.size() ||
        cp949::ToUnicode(b, static_cast<uint8_t>(bytes[i + 1])) == 0) {
      return false;
    }
    ++i;
  }
  return true;
}

}  // namespace

DecodedText DecodeImportedText(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LittleMark)) return FromUtf16(bytes.substr(2), false);
  if (bytes.starts_with(kUtf16BigMark)) return FromUtf16(bytes.substr(2), true);
  const bool marked = bytes.starts_with(kUtf8ByteOrderMark);
  if (marked) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  const std::optional<int> notUtf8 = FirstLineNotUtf8(bytes);
  if (!notUtf8)
    return DecodedText{
        std::string(bytes), marked ? N_("UTF-8 (with a byte-order mark)") : "UTF-8", {}};
  // A mark says UTF-8: such a file is not taken for another encoding.
  if (marked)
    return Refused(*notUtf8,
                   _("the text is not UTF-8, though it begins with UTF-8's byte-order mark"));
  // The line told is where UTF-8 failed, even if the bytes stop fitting code page 949 elsewhere.
  if (!IsCp949(bytes)) return Refused(*notUtf8, _("the text is not UTF-8, nor code page 949"));
  return DecodedText{cp949::ToUtf8(bytes), N_("code page 949"), {}};
}
