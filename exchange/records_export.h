#pragma once
#include <string>

#include "records/spec_table.h"

// The records of a loaded table as text for other programs: UTF-8, newest first, each with the
// number that the table view gives it.

// A plain table to read in a terminal: the table view's column titles over the records, each
// value right-aligned in its column as the table view shows it.
std::string RecordListText(const SpecTable& table);

// One record as a line of that table, without its number.
std::string RecordListLine(const SpecRecord& record);

// CSV as RFC 4180 has it: a header row, CR LF after every row, a field in quotes when it holds a
// comma, a quote or a line break, or begins or ends with a space. A byte-order mark comes first
// only when asked for (some spreadsheets take UTF-8 only with one).
std::string RecordCsvText(const SpecTable& table, bool byteOrderMark);

// JSON: an array of objects, one a record, with its number and its seven fields as texts.
std::string RecordJsonText(const SpecTable& table);
