// The generated code page 949 tables against the machine's own converter, code by code.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/console/cp949.h"

namespace {

// What glibc's converter makes of one two-byte code: its character, or 0.
char32_t IconvCharacter(iconv_t cd, int lead, int trail) {
  // The casts keep the bit pattern of bytes above 0x7F, which is all the converter looks at.
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = sizeof in, outLeft = sizeof out;
  // Null buffers put the descriptor back in its initial state, so a code refused before this one
  // cannot colour its result.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Exactly four bytes out means one UTF-32 character; a lead and a trail taken as two separate
  // characters would give eight, and that counts as no character.
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
      sizeof out - outLeft != 4) {
    return 0;
  }
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(Cp949Tables, EveryTwoByteCodeMatchesTheConverter) {
  iconv_t cd = iconv_open("UTF-32LE", "CP949");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "this machine's iconv has no CP949";
  std::map<char32_t, std::string> firstCode;
  int characters = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      // Leads 0x80 and 0xFF lie just outside the lead range: the converter is not asked, and the
      // tables must give 0.
      const char32_t expected = lead >= 0x81 && lead <= 0xFE ? IconvCharacter(cd, lead, trail) : 0;
      const char32_t got =
          cp949::ToUnicode(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
      // Trail bytes below 'A' are one-byte characters of their own: never half of a pair.
      if (trail < 0x41) {
        EXPECT_EQ(got, 0u) << std::hex << lead << " " << trail;
        continue;
      }
      ASSERT_EQ(got, expected) << std::hex << lead << " " << trail;
      if (expected != 0) {
        ++characters;
        // `emplace` keeps the first entry, so where several codes give one character, the lowest
        // code is the one `FromUnicode` must return.
        firstCode.emplace(expected, std::string{static_cast<char>(lead), static_cast<char>(trail)});
      }
    }
  }
  iconv_close(cd);
  // Without this the test would also pass if tables and converter both gave 0 for everything.
  EXPECT_GT(characters, 17000);
  for (const auto& [c, bytes] : firstCode)
    ASSERT_EQ(cp949::FromUnicode(c), bytes) << std::hex << static_cast<unsigned>(c);
}

TEST(Cp949Tables, TextBothWays) {
  const std::string text = cp949::FromUtf8("가힣 ㄱ━┃■ 남자 학사 ★·");
  EXPECT_EQ(text.substr(0, 4), "\xB0\xA1\xC6\x52");
  EXPECT_EQ(cp949::ToUtf8(text), "가힣 ㄱ━┃■ 남자 학사 ★·");
  EXPECT_EQ(cp949::FromUtf8("똠𝄞ก"), "\x8C\x63??");  // outside the code page: '?'
  // `FromUnicode` answers an unknown character with an empty string; the '?' above is put in by
  // `FromUtf8`.
  EXPECT_EQ(cp949::FromUnicode(0x10000), "");
  EXPECT_EQ(cp949::ToUnicode(0xA1, 0x40), 0u);
  EXPECT_EQ(cp949::ToUnicode(0xFF, 0xA1), 0u);
}

}  // namespace
