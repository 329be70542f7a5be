#pragma once
// What the build-time generators share: code page 949 as the build machine's iconv knows it, and
// the writing of the source they generate.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace generator {

// Every two-byte code of code page 949 (lead 0x81-0xFE, trail 0x41-0xFE, as lead << 8 | trail)
// that the build machine's iconv turns into exactly one character, with that character; nothing
// when iconv has no converter for the code page.
std::optional<std::map<uint16_t, char32_t>> Cp949FromIconv();

// Writes `text` to `path` whole; false, with a message that names `tool`, when it cannot.
bool WriteSource(const char* tool, const char* path, const std::string& text);

}  // namespace generator
