#include "exchange/records_import.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "exchange/csv_reader.h"
#include "exchange/exchange_fields.h"
#include "exchange/json_reader.h"
#include "exchange/record_dates.h"
#include "exchange/text_decoding.h"
#include "platform/messages/messages.h"

namespace {

using messages::Fill;

// One row of the file, its fields in `SpecField` order.
struct FileRow {
  int line;
  // Empty when the file carries no numbers; the row's position then stands in for it.
  std::optional<std::string> number;
  std::array<std::string, kSpecFieldCount> fields;
};
// The rows up to the first whose shape is wrong, and that fault: told only when no row before it
// is bad, so that the first bad row of the file is the one reported.
struct FileRows {
  std::vector<FileRow> rows;
  std::optional<ImportError> error;
  const char* separator = nullptr;
  int read = 0;                // rows read, empty ones included
  std::vector<int> emptyRows;  // lines of rows skipped as empty
};

// Strips spaces and tabs at both ends, not line breaks; a text of nothing else becomes empty.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Ignores case for the sake of titles retyped by hand. Giving both ends to std::equal makes texts
// of different length unequal, and the casts are needed because tolower is undefined for negative
// values.
bool SameTitle(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string CsvHeader() {
  std::string header = kNumberColumn;
  for (const ExchangeColumn& column : kExchangeColumns) header += std::string(",") + column.title;
  return header;
}

// Accepts the seven titles in the export's order, with or without the number column in front.
// Columns in another order do not match, because RowsFromCsv takes fields by position.
bool HeaderMatches(const std::vector<std::string>& header) {
  const bool numbered = header.size() == kSpecFieldCount + 1;
  if (header.size() != kSpecFieldCount + (numbered ? 1u : 0u)) return false;
  if (numbered && !SameTitle(Trimmed(header[0]), kNumberColumn)) return false;
  for (int i = 0; i < kSpecFieldCount; ++i) {
    if (!SameTitle(Trimmed(header[i + (numbered ? 1 : 0)]), kExchangeColumns[i].title))
      return false;
  }
  return true;
}

// A spreadsheet row left blank: every field empty or spaces only.
bool IsEmptyRow(const CsvRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& field) { return Trimmed(field).empty(); });
}

struct Separator {
  char c;
  const char* name;
};
constexpr Separator kSeparators[] = {
    {',', N_("commas")}, {'\t', N_("tabs")}, {';', N_("semicolons")}};

// The separator whose first row is the header, tried in the order above. Our titles hold no tab and
// no semicolon, so a match is never in doubt.
std::optional<Separator> SeparatorOfHeader(std::string_view text, CsvReadResult& csv) {
  for (const Separator& separator : kSeparators) {
    // The whole text is read again for each separator tried. A fault further down does not stop
    // the match, as long as the header row was read; it stays in the result for RowsFromCsv to
    // pass on.
    CsvReadResult read = ReadCsv(text, separator.c);
    if (!read.rows.empty() && HeaderMatches(read.rows.front().fields)) {
      csv = std::move(read);
      return separator;
    }
  }
  return std::nullopt;
}

// Why the first row is no header: with the separator it seems to use when that is not a comma.
ImportError NoHeader(const CsvRow& first) {
  if (first.fields.size() == 1) {
    for (const Separator& separator : kSeparators) {
      if (first.fields[0].find(separator.c) != std::string::npos) {
        return ImportError{first.line,
                           Fill(_("the first row is not the header {header} (the number column "
                                  "may be left out); its fields seem separated by {separator}"),
                                {{"header", CsvHeader()}, {"separator", _(separator.name)}})};
      }
    }
  }
  return ImportError{first.line, Fill(_("the first row is not the header {header} (the number "
                                        "column may be left out)"),
                                      {{"header", CsvHeader()}})};
}

FileRows RowsFromCsv(std::string_view text) {
  CsvReadResult csv;
  const std::optional<Separator> separator = SeparatorOfHeader(text, csv);
  FileRows rows;
  if (!separator) {
    const CsvReadResult plain = ReadCsv(text);
    if (plain.rows.empty()) {
      rows.error = plain.error ? *plain.error : ImportError{1, _("there is no header row")};
    } else {
      rows.error = NoHeader(plain.rows.front());
    }
    return rows;
  }
  rows.separator = separator->name;
  const CsvRow& header = csv.rows.front();
  const bool numbered = header.fields.size() == kSpecFieldCount + 1;
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    CsvRow& row = csv.rows[r];
    ++rows.read;
    if (IsEmptyRow(row)) {
      rows.emptyRows.push_back(row.line);
      continue;
    }
    if (row.fields.size() != header.fields.size()) {
      rows.error = ImportError{row.line, Fill(_("{count} fields where the header has {header}"),
                                              {{"count", std::to_string(row.fields.size())},
                                               {"header", std::to_string(header.fields.size())}})};
      return rows;
    }
    FileRow fileRow{row.line, std::nullopt, {}};
    if (numbered) fileRow.number = row.fields[0];
    for (int i = 0; i < kSpecFieldCount; ++i)
      fileRow.fields[i] = std::move(row.fields[i + (numbered ? 1 : 0)]);
    rows.rows.push_back(std::move(fileRow));
  }
  rows.error = csv.error;
  return rows;
}

std::optional<ImportError> RowFromJson(JsonObject& object, FileRow& row) {
  std::array<bool, kSpecFieldCount> seen{};
  for (JsonMember& member : object.members) {
    if (member.key == kNumberColumn) {
      if (row.number) return ImportError{object.line, _("a record with two numbers")};
      row.number = std::move(member.value);
      continue;
    }
    const auto column = std::find_if(std::begin(kExchangeColumns), std::end(kExchangeColumns),
                                     [&](const ExchangeColumn& c) { return member.key == c.key; });
    if (column == std::end(kExchangeColumns))
      return ImportError{object.line, Fill(_("a record with the unknown name {name}"),
                                           {{"name", QuotedText(member.key)}})};
    const size_t i = static_cast<size_t>(column - std::begin(kExchangeColumns));
    if (seen[i])
      return ImportError{
          object.line, Fill(_("a record with two values of \"{name}\""), {{"name", column->key}})};
    seen[i] = true;
    row.fields[i] = std::move(member.value);
  }
  for (size_t i = 0; i < seen.size(); ++i) {
    if (!seen[i])
      return ImportError{
          object.line, Fill(_("a record without \"{name}\""), {{"name", kExchangeColumns[i].key}})};
  }
  return std::nullopt;
}

FileRows RowsFromJson(std::string_view text) {
  JsonReadResult json = ReadJsonRecords(text);
  FileRows rows;
  for (JsonObject& object : json.objects) {
    FileRow row{object.line, std::nullopt, {}};
    ++rows.read;
    rows.error = RowFromJson(object, row);
    if (!rows.error && !rows.rows.empty() &&
        row.number.has_value() != rows.rows.front().number.has_value()) {
      rows.error = ImportError{object.line, _("some records have a number and others do not")};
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
  // Nine digits are the limit so that stol cannot overflow even a 32-bit long. A leading zero
  // rules out both "0" and "007", and a JSON number such as 1.0 fails on its point.
  if (trimmed.empty() || trimmed.size() > 9 || trimmed[0] == '0' ||
      !std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stol(trimmed);
}

bool LooksLikeJson(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
}

// Builds the result afresh, so nothing gathered before the fault reaches the caller.
ImportedRecords Refused(ImportError error) {
  ImportedRecords refused;
  refused.error = std::move(error);
  return refused;
}

// A row of the file read as a record, with what putting the records in order needs.
struct Read {
  long number = 0;
  std::optional<int> date;
  int line = 0;
  SpecRecord record{};
};

// The record number of `row`, the file's row `r` (from 0): the one it gives, checked against those
// the rows before it gave (`lineOfNumber`, which it joins); else its place in the file.
std::optional<ImportError> RowNumber(const FileRow& row, size_t r,
                                     std::map<long, int>& lineOfNumber, long& number) {
  number = static_cast<long>(r) + 1;
  if (!row.number) return std::nullopt;
  const std::optional<long> given = RecordNumber(*row.number);
  if (!given)
    return ImportError{row.line, Fill(_("the number {number} is not a record number (1, 2, 3 ...)"),
                                      {{"number", QuotedText(*row.number)}})};
  if (auto [it, added] = lineOfNumber.emplace(*given, row.line); !added) {
    return ImportError{
        row.line, Fill(_("number {number} is also on line {line}"),
                       {{"number", std::to_string(*given)}, {"line", std::to_string(it->second)}})};
  }
  number = *given;
  return std::nullopt;
}

// The fields of `row` stored in `record`; each value kept otherwise than it was given is added to
// `changed`.
std::optional<ImportError> RowRecord(const FileRow& row, SpecRecord& record,
                                     std::vector<ChangedValue>& changed) {
  for (int i = 0; i < kSpecFieldCount; ++i) {
    const ExchangeColumn& column = kExchangeColumns[i];
    StoredField stored = StoreField(record, column.field, row.fields[i]);
    if (stored.refused) {
      return ImportError{row.line, Fill(_("the {field} field {fault}, which no record can store"),
                                        {{"field", column.title}, {"fault", *stored.refused}})};
    }
    if (stored.kept != stored.given)
      changed.push_back({row.line, column.title, std::move(stored.given), std::move(stored.kept)});
  }
  return std::nullopt;
}

// The records put in the order they are added, oldest first: the highest number is the oldest;
// dates, where every record has one, come before numbers.
void PutInOrder(std::vector<Read> records, bool numbered, ImportedRecords& imported) {
  const auto withoutDate =
      std::find_if(records.begin(), records.end(), [](const Read& read) { return !read.date; });
  if (withoutDate != records.end()) imported.lineWithoutDate = withoutDate->line;
  std::stable_sort(records.begin(), records.end(),
                   [](const Read& a, const Read& b) { return a.number > b.number; });
  imported.order = numbered ? ImportOrder::byNumber : ImportOrder::newestFirst;
  if (!records.empty() && !imported.lineWithoutDate) {
    std::stable_sort(records.begin(), records.end(),
                     [](const Read& a, const Read& b) { return *a.date < *b.date; });
    imported.order = ImportOrder::byDate;
  }
  for (const Read& read : records) {
    imported.oldestFirst.push_back(read.record);
    imported.lines.push_back(read.line);
  }
}

}  // namespace

ImportedRecords ReadImportedRecords(std::string_view bytes) {
  const DecodedText decoded = DecodeImportedText(bytes);
  if (decoded.error) return Refused(*decoded.error);
  const std::string& text = decoded.utf8;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    return Refused({1, _("the file holds nothing")});
  const FileRows file = LooksLikeJson(text) ? RowsFromJson(text) : RowsFromCsv(text);

  // Every row is checked in file order, so that the first bad row is the one reported.
  std::vector<Read> records;
  std::vector<ChangedValue> changed;
  std::map<long, int> lineOfNumber;
  for (size_t r = 0; r < file.rows.size(); ++r) {
    const FileRow& row = file.rows[r];
    Read read;
    read.line = row.line;
    if (auto error = RowNumber(row, r, lineOfNumber, read.number)) return Refused(*error);
    if (auto error = RowRecord(row, read.record, changed)) return Refused(*error);
    read.date = DateKey(read.record[SpecField::date]);
    records.push_back(std::move(read));
  }
  if (file.error) return Refused(*file.error);

  ImportedRecords imported;
  imported.encoding = decoded.encoding;
  imported.separator = file.separator;
  imported.rows = file.read;
  imported.emptyRows = file.emptyRows;
  imported.changed = std::move(changed);
  PutInOrder(std::move(records), !lineOfNumber.empty(), imported);
  return imported;
}
