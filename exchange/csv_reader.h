#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_error.h"

// A CSV reader as RFC 4180 has it, for text that may come from anywhere (decoded to UTF-8 first,
// text_decoding.h): a field in quotes may hold the separator, doubled quotes and line breaks; a row
// ends at CR LF, LF or CR; blank lines hold no row. The separator is a comma, or what a
// spreadsheet puts in its place (a tab, a semicolon). Anything else is refused with the line where
// it stands: a quote inside a field not in quotes, text after a closing quote, a quote never
// closed.

struct CsvRow {
  int line;  // where the row begins; a field with line breaks makes the next row begin further on
  std::vector<std::string> fields;
};

struct CsvReadResult {
  std::vector<CsvRow> rows;
  std::optional<ImportError> error;  // when set, `rows` holds the rows before the fault
};

CsvReadResult ReadCsv(std::string_view text, char separator = ',');
