#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Code page 949 (Korean) text: the encoding of every byte the program prints or stores.
// Conversion happens only at the edges: literals once, typed text, and presenters.
namespace cp949 {

// Lead bytes of two-byte characters.
inline bool IsLeadByte(uint8_t b) { return b >= 0x81 && b <= 0xFE; }

// The Unicode character of one code page 949 character (one byte, or lead + trail).
// Returns 0 when the pair is not a valid character.
char32_t ToUnicode(uint8_t lead, uint8_t trail);

// Code page 949 bytes of one Unicode character; empty when it has none.
std::string FromUnicode(char32_t c);

// Whole-string conversions. Characters without a counterpart become '?'.
std::string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view cp949);

// A UTF-8 literal converted once and kept for the life of the program.
// Screens write their texts in UTF-8 and print the result.
const char* Literal(const char* utf8);

// Decode one UTF-8 character starting at text[pos]; advances pos. Invalid bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace cp949
