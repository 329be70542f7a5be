/*
 * Builds a map from two-byte code to character by putting every lead and trail pair in the ranges
 * of cp949_tables.h through iconv, and writes finished source text to a file. One converter serves
 * all the pairs, and a pair that iconv refuses is simply left out of the map.
 */
#include "tables/generator.h"

#include <iconv.h>

#include <fstream>
#include <iostream>

#include "tables/cp949_tables.h"

namespace generator {

namespace {

// The character of one two-byte code, or 0 when iconv does not take the pair as one character.
char32_t Convert(iconv_t cd, int lead, int trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = sizeof in, outLeft = sizeof out;
  // Resets the shared converter, so that nothing from the previous pair carries into this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Four bytes of UTF-32 are one character; a pair read as two characters gives eight.
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
      sizeof out - outLeft != 4) {
    return 0;
  }
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

}  // namespace

std::optional<std::map<uint16_t, char32_t>> Cp949FromIconv() {
  using namespace cp949::tables;
  iconv_t cd = iconv_open("UTF-32LE", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::map<uint16_t, char32_t> characters;
  for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
    for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      if (const char32_t c = Convert(cd, lead, trail); c != 0)
        characters.emplace(lead << 8 | trail, c);
    }
  }
  iconv_close(cd);
  return characters;
}

bool WriteSource(const char* tool, const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  // Closing flushes the buffer, so a late write error still reaches the check below.
  out.close();
  if (!out) std::cerr << tool << ": cannot write " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace generator
