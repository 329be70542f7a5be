/*
 * Cuts a frame's bytes into writes of limited size without splitting an escape sequence or a UTF-8
 * character. The main loop measures one token, decides whether it still fits, appends it and then
 * moves the caller's cursor past it. That cursor outlives the call, so tracking continues from one
 * frame to the next.
 */
#include "platform/terminal/text_console_chunks.h"

#include <cstdlib>

#include "platform/terminal/cell_glyph.h"

namespace terminal {

namespace {

// The length of the token at `at`: one escape sequence, or one UTF-8 character.
size_t TokenLength(std::string_view bytes, size_t at) {
  const size_t n = bytes.size();
  if (bytes[at] != '\x1B') {
    const auto c = static_cast<unsigned char>(bytes[at]);
    // The lead byte alone gives the length: 0xE2 means three bytes. A character cut off by the end
    // of the input is clamped to what is left.
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(length, n - at);
  }
  if (at + 1 >= n) return 1;
  const char kind = bytes[at + 1];
  if (kind == '[') {
    size_t end = at + 2;
    while (end < n && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    // The final byte belongs to the token: for "\x1B[2;5H" the scan stops at index 5 and the
    // length is 6.
    return std::min(end + 1, n) - at;
  }
  if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {
    for (size_t end = at + 2; end < n; ++end) {
      if (bytes[end] == '\a') return end + 1 - at;
      if (bytes[end] == '\x1B' && end + 1 < n && bytes[end + 1] == '\\') return end + 2 - at;
    }
    return n - at;
  }
  return 2;
}

char32_t Decode(std::string_view token) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(token[i]); };
  switch (token.size()) {
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    case 4: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    default: return b(0);
  }
}

// Follows the cursor through one token.
void Follow(std::string_view token, CursorTrack& cursor) {
  if (token[0] != '\x1B') {
    // Column 0 means unknown and must stay 0, or a made-up position would be restored after a cut.
    if (cursor.column > 0) cursor.column += IsWide(Decode(token)) ? 2 : 1;
    return;
  }
  if (token.size() < 3 || token[1] != '[') return;
  const char final = token.back();
  const std::string_view params = token.substr(2, token.size() - 3);
  if (final == 'H' || final == 'f') {
    const size_t semicolon = params.find(';');
    const int row = std::atoi(std::string(params.substr(0, semicolon)).c_str());
    const int column = semicolon == std::string_view::npos
                           ? 1
                           : std::atoi(std::string(params.substr(semicolon + 1)).c_str());
    // Missing or zero parameters count as 1, so "\x1B[H" gives row 1, column 1.
    cursor.row = row > 0 ? row : 1;
    cursor.column = column > 0 ? column : 1;
  } else if (final == 'C' && cursor.column > 0 && (params.empty() || params[0] != '?')) {
    const int by = std::atoi(std::string(params).c_str());
    cursor.column += by > 0 ? by : 1;
  }
}

std::string MoveTo(const CursorTrack& cursor) {
  return "\x1B[" + std::to_string(cursor.row) + ";" + std::to_string(cursor.column) + "H";
}

}  // namespace

std::vector<std::string> SplitForTextConsole(std::string_view bytes, int maxCells,
                                             CursorTrack& cursor) {
  std::vector<std::string> writes;
  std::string current;
  int cells = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = TokenLength(bytes, at);
    const std::string_view token = bytes.substr(at, length);
    // Each character is charged two cells even if narrow, so the count never falls short of its
    // width.
    const int tokenCells = token[0] == '\x1B' ? static_cast<int>(length) : 2;
    if (!current.empty() && cells + tokenCells > maxCells) {
      writes.push_back(std::move(current));
      current.clear();
      cells = 0;
      // The move counts towards the new write: row 3, column 41 gives "\x1B[3;41H", 7 cells. With
      // an unknown position nothing is restored.
      if (cursor.row > 0 && cursor.column > 0) {
        current = MoveTo(cursor);
        cells = static_cast<int>(current.size());
      }
    }
    current.append(token);
    cells += tokenCells;
    // This follows the cut, since the restored position must be the one before this token.
    Follow(token, cursor);
    at += length;
  }
  if (!current.empty()) writes.push_back(std::move(current));
  return writes;
}

}  // namespace terminal
