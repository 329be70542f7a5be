#include "exchange/exchange_fields.h"

#include <algorithm>

#include "platform/console/cp949.h"

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string ShownText(std::string_view cp949) {
  std::string text = cp949::ToUtf8(cp949);
  for (char& c : text) {
    if (IsControl(static_cast<unsigned char>(c))) c = '?';
  }
  return text;
}

std::string ExportedField(const char* field) {
  std::string_view text = field;
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return ShownText(text);
}

std::optional<std::string> StoreField(SpecRecord& record, SpecField field, std::string_view utf8) {
  for (char c : utf8) {
    if (c == '\n' || c == '\r') return "holds a line break";
    if (IsControl(static_cast<unsigned char>(c))) return "holds a control character";
  }
  SetSpecField(record, field, cp949::FromUtf8(utf8));
  return std::nullopt;
}
