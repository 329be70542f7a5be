#include "exchange/records_import.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "exchange/csv_reader.h"
#include "exchange/exchange_fields.h"
#include "exchange/json_reader.h"

namespace {

// One row of the file, its fields in `SpecField` order.
struct FileRow {
  int line;
  std::optional<std::string> number;
  std::array<std::string, kSpecFieldCount> fields;
};
// The rows up to the first whose shape is wrong, and that fault: told only when no row before it
// is bad, so that the first bad row of the file is the one reported.
struct FileRows {
  std::vector<FileRow> rows;
  std::optional<ImportError> error;
};

constexpr size_t kQuotedMax = 40;

// Text from the file for a message: control characters as '?', long text cut short.
std::string Quoted(std::string_view text) {
  std::string quoted;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (i >= kQuotedMax && (c & 0xC0) != 0x80) return "\"" + quoted + "...\"";
    quoted += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  return "\"" + quoted + "\"";
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

bool SameTitle(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                              std::tolower(static_cast<unsigned char>(y)); });
}

std::string CsvHeader() {
  std::string header = kNumberColumn;
  for (const ExchangeColumn& column : kExchangeColumns) header += std::string(",") + column.title;
  return header;
}

bool HeaderMatches(const std::vector<std::string>& header, bool numbered) {
  if (header.size() != kSpecFieldCount + (numbered ? 1u : 0u)) return false;
  if (numbered && !SameTitle(Trimmed(header[0]), kNumberColumn)) return false;
  for (int i = 0; i < kSpecFieldCount; ++i) {
    if (!SameTitle(Trimmed(header[i + (numbered ? 1 : 0)]), kExchangeColumns[i].title)) return false;
  }
  return true;
}

FileRows RowsFromCsv(std::string_view text) {
  CsvReadResult csv = ReadCsv(text);
  if (csv.rows.empty()) return {{}, csv.error ? csv.error : ImportError{1, "there is no header row"}};
  FileRows rows;
  const CsvRow& header = csv.rows.front();
  const bool numbered = header.fields.size() == kSpecFieldCount + 1;
  if (!HeaderMatches(header.fields, numbered)) {
    rows.error = ImportError{header.line, "the first row is not the header " + CsvHeader() + " (the number column may be left out)"};
    return rows;
  }
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    CsvRow& row = csv.rows[r];
    if (row.fields.size() != header.fields.size()) {
      rows.error = ImportError{row.line, std::to_string(row.fields.size()) + " fields where the header has " +
                                             std::to_string(header.fields.size())};
      return rows;
    }
    FileRow fileRow{row.line, std::nullopt, {}};
    if (numbered) fileRow.number = row.fields[0];
    for (int i = 0; i < kSpecFieldCount; ++i) fileRow.fields[i] = std::move(row.fields[i + (numbered ? 1 : 0)]);
    rows.rows.push_back(std::move(fileRow));
  }
  rows.error = csv.error;
  return rows;
}

std::optional<ImportError> RowFromJson(JsonObject& object, FileRow& row) {
  std::array<bool, kSpecFieldCount> seen{};
  for (JsonMember& member : object.members) {
    if (member.key == kNumberColumn) {
      if (row.number) return ImportError{object.line, "a record with two numbers"};
      row.number = std::move(member.value);
      continue;
    }
    const auto column = std::ranges::find_if(kExchangeColumns, [&](const ExchangeColumn& c) { return member.key == c.key; });
    if (column == std::end(kExchangeColumns)) return ImportError{object.line, "a record with the unknown name " + Quoted(member.key)};
    const size_t i = static_cast<size_t>(column - std::begin(kExchangeColumns));
    if (seen[i]) return ImportError{object.line, "a record with two values of \"" + std::string(column->key) + "\""};
    seen[i] = true;
    row.fields[i] = std::move(member.value);
  }
  for (size_t i = 0; i < seen.size(); ++i) {
    if (!seen[i]) return ImportError{object.line, "a record without \"" + std::string(kExchangeColumns[i].key) + "\""};
  }
  return std::nullopt;
}

FileRows RowsFromJson(std::string_view text) {
  JsonReadResult json = ReadJsonRecords(text);
  FileRows rows;
  for (JsonObject& object : json.objects) {
    FileRow row{object.line, std::nullopt, {}};
    rows.error = RowFromJson(object, row);
    if (!rows.error && !rows.rows.empty() && row.number.has_value() != rows.rows.front().number.has_value()) {
      rows.error = ImportError{object.line, "some records have a number and others do not"};
    }
    if (rows.error) return rows;
    rows.rows.push_back(std::move(row));
  }
  rows.error = json.error;
  return rows;
}

// A record number as the table view shows it: 1, 2, 3 ...
std::optional<long> RecordNumber(std::string_view text) {
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty() || trimmed.size() > 9 || trimmed[0] == '0' ||
      !std::ranges::all_of(trimmed, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stol(trimmed);
}

bool LooksLikeJson(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '[';
}

ImportedRecords Refused(ImportError error) { return ImportedRecords{{}, std::move(error)}; }

}  // namespace

ImportedRecords ReadImportedRecords(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Refused({1, "the file holds nothing"});
  const FileRows file = LooksLikeJson(text) ? RowsFromJson(text) : RowsFromCsv(text);
  const std::vector<FileRow>& rows = file.rows;

  // Every row is checked in file order, so that the first bad row is the one reported.
  struct Numbered {
    long number;
    SpecRecord record;
  };
  std::vector<Numbered> records;
  std::map<long, int> lineOfNumber;
  for (size_t r = 0; r < rows.size(); ++r) {
    const FileRow& row = rows[r];
    long number = static_cast<long>(r) + 1;
    if (row.number) {
      std::optional<long> given = RecordNumber(*row.number);
      if (!given) return Refused({row.line, "the number " + Quoted(*row.number) + " is not a record number (1, 2, 3 ...)"});
      if (auto [it, added] = lineOfNumber.emplace(*given, row.line); !added) {
        return Refused({row.line, "number " + std::to_string(*given) + " is also on line " + std::to_string(it->second)});
      }
      number = *given;
    }
    SpecRecord record{};
    for (int i = 0; i < kSpecFieldCount; ++i) {
      if (std::optional<std::string> why = StoreField(record, kExchangeColumns[i].field, row.fields[i])) {
        return Refused({row.line, std::string("the ") + kExchangeColumns[i].title + " field " + *why + ", which no record can store"});
      }
    }
    records.push_back({number, record});
  }
  if (file.error) return Refused(*file.error);

  // The highest number is the oldest record, added first.
  std::ranges::stable_sort(records, std::ranges::greater{}, &Numbered::number);
  ImportedRecords imported;
  for (const Numbered& numbered : records) imported.oldestFirst.push_back(numbered.record);
  return imported;
}
