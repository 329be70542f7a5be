/*
 * Turns a loaded table into three kinds of text: a padded list, CSV and JSON. All three walk the
 * table through ForEachRecord, so order and numbering agree between them. CSV and JSON also take
 * their columns from kExchangeColumns, the table that the import checks files against, so a change
 * to its titles, keys or order changes what can be read back.
 */
#include "exchange/records_export.h"

#include <cstdio>

#include "exchange/exchange_fields.h"
#include "exchange/text_decoding.h"
#include "platform/console/cp949.h"
#include "records/spec_shown_line.h"

namespace {

// The number column is as wide as its title, "번호".
constexpr const char* kListHeaderFormat = "%4s %10s %6s %8s %9s %9s %9s %10s";
// The number's title comes first, so field i has its title at i + 1.
constexpr const char* kListTitles[kSpecFieldCount + 1] = {"번호", "날짜", "생년", "성별",
                                                          "학력", "토익", "텝스", "토플-iBT"};

std::string ListHeader() {
  std::string titles[kSpecFieldCount + 1];
  // Converted before padding because snprintf counts bytes: "번호" is four bytes in code page 949
  // and fills "%4s" exactly, but six in UTF-8.
  for (int i = 0; i <= kSpecFieldCount; ++i) titles[i] = cp949::FromUtf8(kListTitles[i]);
  char line[160];
  std::snprintf(line, sizeof line, kListHeaderFormat, titles[0].c_str(), titles[1].c_str(),
                titles[2].c_str(), titles[3].c_str(), titles[4].c_str(), titles[5].c_str(),
                titles[6].c_str(), titles[7].c_str());
  return ShownText(line);
}

// Calls `each` with every record, newest first, and its number.
template <typename Each>
void ForEachRecord(const SpecTable& table, Each each) {
  for (int number = 1; number <= SpecRecordCount(table.nextFreeRow); ++number) {
    each(number, table.rows[SpecRecordRow(table.nextFreeRow, number)]);
  }
}

std::string CsvField(const std::string& text) {
  // An empty text stays unquoted, and the test for it also guards front() and back().
  bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return text;
  std::string field = "\"";
  // Quotes inside are doubled: a,"b becomes "a,""b".
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      json += escape;
    } else {
      // UTF-8 bytes above 0x7F pass unchanged; without the unsigned cast above, a signed char
      // would make them negative and send them to the escape branch.
      json += c;
    }
  }
  return json + "\"";
}

}  // namespace

// Code page 949 keeps one byte for each console column, so padding in it lines the columns up.
std::string RecordListLine(const SpecRecord& record) { return ShownText(SpecShownLine(record)); }

std::string RecordListText(const SpecTable& table) {
  std::string text = ListHeader() + "\n";
  ForEachRecord(table, [&](int number, const SpecRecord& record) {
    char prefix[16];
    // Four columns and a blank, the same as the number column in kListHeaderFormat; the two must
    // change together.
    std::snprintf(prefix, sizeof prefix, "%4d ", number);
    text += prefix + RecordListLine(record) + "\n";
  });
  return text;
}

std::string RecordCsvText(const SpecTable& table, bool byteOrderMark) {
  std::string csv = byteOrderMark ? std::string(kUtf8ByteOrderMark) : "";
  csv += kNumberColumn;
  for (const ExchangeColumn& column : kExchangeColumns) {
    csv += ',';
    csv += CsvField(column.title);
  }
  csv += "\r\n";
  ForEachRecord(table, [&](int number, const SpecRecord& record) {
    csv += std::to_string(number);
    for (const ExchangeColumn& column : kExchangeColumns) {
      csv += ',';
      csv += CsvField(ExportedField(record[column.field]));
    }
    csv += "\r\n";
  });
  return csv;
}

std::string RecordJsonText(const SpecTable& table) {
  std::string json = "[";
  ForEachRecord(table, [&](int number, const SpecRecord& record) {
    // The comma goes before each record but the first, so none is left before the closing bracket.
    json += number == 1 ? "\n" : ",\n";
    json += "  {" + JsonString(kNumberColumn) + ": " + std::to_string(number);
    for (const ExchangeColumn& column : kExchangeColumns) {
      json +=
          ", " + JsonString(column.key) + ": " + JsonString(ExportedField(record[column.field]));
    }
    json += "}";
  });
  // An empty table gives "[]" on one line.
  return json + (SpecRecordCount(table.nextFreeRow) ? "\n]\n" : "]\n");
}
