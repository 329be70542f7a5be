#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "exchange/import_error.h"

// The text of a file to import, in whichever encoding people's programs save it: UTF-8 with or
// without a byte-order mark, UTF-16 (little- or big-endian) with one (a spreadsheet's "Unicode
// text"), or code page 949 without one (a Korean spreadsheet's "CSV") when the bytes are not UTF-8
// but are code page 949. The one place that knows the byte-order marks: they are taken off here,
// and an export for spreadsheets writes UTF-8's.

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct DecodedText {
  std::string utf8;                  // the text, without its byte-order mark
  const char* encoding = "UTF-8";    // what was read, for the report (in English: N_())
  std::optional<ImportError> error;  // the bytes are none of these; `utf8` is empty then
};

DecodedText DecodeImportedText(std::string_view bytes);
