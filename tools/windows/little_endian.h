#pragma once
// Little-endian numbers appended to a file built in memory: the fields of the BMP and ICO headers
// that the Windows generators write.
#include <cstdint>
#include <string>

namespace generator {

inline void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}

inline void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace generator
