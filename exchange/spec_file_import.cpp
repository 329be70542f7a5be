/*
 * Checks a UserInfo.dat line by line against the fixed record layout and turns each line that
 * passes into a record. One pass cuts the bytes at LF, hands each line to LineFault and parses it
 * only when no fault comes back. The first fault ends the pass and drops the records gathered so
 * far, so a caller gets either the whole file or an error with its line.
 */
#include "exchange/spec_file_import.h"

#include <cstdint>
#include <string>

#include "platform/console/cp949.h"
#include "platform/messages/messages.h"
#include "records/spec_file_format.h"

namespace {

constexpr size_t kLineBytes = 37;

// Where each field ends in a line; a space follows every one but the last.
constexpr size_t kFieldEnds[kSpecFieldCount] = {10, 15, 20, 25, 29, 33, 37};

// Why one line is not a record as the screens read one; empty when it is.
std::string LineFault(std::string_view line) {
  if (line.empty()) return _("an empty line, where a record is expected");
  if (line.size() != kLineBytes) {
    return messages::Fill(
        _("a line of {count} bytes; a record is {record}"),
        {{"count", std::to_string(line.size())}, {"record", std::to_string(kLineBytes)}});
  }
  const auto at = [](const char* fault, size_t byte) {
    return messages::Fill(fault, {{"byte", std::to_string(byte)}});
  };
  size_t fieldStart = 0;
  for (size_t end : kFieldEnds) {
    // The last field ends at 37, the line's length, so no byte follows it to be read.
    if (end < kLineBytes && line[end] != ' ')
      return at(_("no space after the field that ends at byte {byte}"), end);
    for (size_t i = fieldStart; i < end; ++i) {
      const auto byte = static_cast<uint8_t>(line[i]);
      if (byte < 0x20 || byte == 0x7F) return at(_("a control byte at byte {byte}"), i + 1);
      if (!cp949::IsLeadByte(byte)) {
        if (byte >= 0x80) return at(_("no code page 949 text at byte {byte}"), i + 1);
        continue;
      }
      // A two-byte character stays inside its field: the reader cuts fields by position.
      if (i + 1 >= end || cp949::ToUnicode(byte, static_cast<uint8_t>(line[i + 1])) == 0)
        return at(_("no code page 949 text at byte {byte}"), i + 1);
      ++i;
    }
    // Steps over the space: after the field that ends at 10, the next runs from 11 to 15, 4 bytes
    // wide.
    fieldStart = end + 1;
  }
  return "";
}

}  // namespace

ImportedRecords ReadSpecFileImport(std::string_view bytes) {
  ImportedRecords imported;
  imported.encoding = N_("UserInfo.dat (code page 949)");
  imported.order = ImportOrder::asStored;
  int line = 0;
  for (size_t start = 0; start < bytes.size();) {
    ++line;
    size_t end = bytes.find('\n', start);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    // A CR is dropped only before an LF. In a last line without LF it stays, so 37 bytes and a CR
    // count as 38 and are refused.
    if (end > start && bytes[end - 1] == '\r' && end < bytes.size()) --end;
    const std::string_view text = bytes.substr(start, end - start);
    if (const std::string fault = LineFault(text); !fault.empty()) {
      imported.error = ImportError{line, fault};
      imported.oldestFirst.clear();
      imported.lines.clear();
      return imported;
    }
    imported.oldestFirst.push_back(ReadSpecRecords(text).front());
    imported.lines.push_back(line);
    // After a final line break this equals bytes.size() and ends the loop, so no empty line is
    // checked.
    start = next;
  }
  imported.rows = line;
  return imported;
}
