#include "records/spec_table.h"

#include <cstring>

#include "platform/console/cp949.h"

SpecTable specTable;

namespace {

// The longest start of `text` that fits in `width` bytes without splitting a two-byte character.
size_t CutLength(std::string_view text, size_t width) {
  size_t cut = 0;
  while (cut < text.size()) {
    bool pair = cp949::IsLeadByte(static_cast<uint8_t>(text[cut])) && cut + 1 < text.size();
    size_t next = cut + (pair ? 2 : 1);
    if (next > width) break;
    cut = next;
  }
  return cut;
}

}  // namespace

void SetSpecField(SpecRecord& record, SpecField field, std::string_view text) {
  size_t length = CutLength(text, static_cast<size_t>(SpecFieldWidth(field)));
  char* buffer = record[field];
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}
