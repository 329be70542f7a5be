// Fuzz target of the CSV reader and the import built on it: any bytes are read or refused with a
// line inside the text; rows read come back the same when written again with every field in
// quotes; records imported never hold more than a field's width, nor a control byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/csv_reader.h"
#include "exchange/records_import.h"
#include "exchange/utf8_check.h"
#include "records/spec_table.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "exchange csv fuzz: %s\n", what);
  std::abort();
}

std::string Quoted(const std::vector<CsvRow>& rows) {
  std::string csv;
  for (const CsvRow& row : rows) {
    for (size_t i = 0; i < row.fields.size(); ++i) {
      csv += i ? ",\"" : "\"";
      for (char c : row.fields[i]) csv += c == '"' ? std::string("\"\"") : std::string(1, c);
      csv += '"';
    }
    csv += "\r\n";
  }
  return csv;
}

void CheckRows(std::string_view text) {
  const CsvReadResult csv = ReadCsv(text);
  const int lines = 1 + LineBreaksIn(text);
  int previous = 0;
  for (const CsvRow& row : csv.rows) {
    Check(row.line > previous && row.line <= lines, "a row's line out of order or past the text");
    Check(!row.fields.empty(), "a row without fields");
    previous = row.line;
  }
  if (csv.error) {
    Check(csv.error->line >= 1 && csv.error->line <= lines, "a fault's line outside the text");
    return;
  }
  const CsvReadResult again = ReadCsv(Quoted(csv.rows));
  Check(!again.error && again.rows.size() == csv.rows.size(),
        "rows written again do not read back");
  for (size_t r = 0; r < csv.rows.size(); ++r)
    Check(again.rows[r].fields == csv.rows[r].fields, "a row reads back changed");
}

void CheckRecords(std::string_view text) {
  const ImportedRecords imported = ReadImportedRecords(text);
  if (imported.error) {
    Check(imported.oldestFirst.empty(), "records beside a fault");
    Check(imported.error->line >= 1 && imported.error->line <= 1 + LineBreaksIn(text),
          "a fault's line outside the text");
    return;
  }
  for (const SpecRecord& record : imported.oldestFirst) {
    for (int f = 0; f < kSpecFieldCount; ++f) {
      const char* field = record.fields[f];
      Check(std::memchr(field, '\0', kSpecFieldBuffer) != nullptr, "a field without its NUL");
      Check(std::strlen(field) <= static_cast<size_t>(kSpecFieldWidths[f]),
            "a field wider than its column");
      for (const char* c = field; *c; ++c)
        Check(static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7F, "a control byte stored");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckRows(text);
  CheckRecords(text);
  return 0;
}
