#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "records/spec_table.h"

// A record's fields as other programs read and write them: UTF-8 text without the spaces that
// right-align each value in UserInfo.dat.

// How each field is named in exported files: its CSV column title and its JSON key.
struct ExchangeColumn {
  SpecField field;
  const char* title;
  const char* key;
};
inline constexpr ExchangeColumn kExchangeColumns[kSpecFieldCount] = {
    {SpecField::date, "date", "date"},
    {SpecField::birthYear, "birth year", "birthYear"},
    {SpecField::gender, "gender", "gender"},
    {SpecField::education, "education", "education"},
    {SpecField::toeic, "TOEIC", "toeic"},
    {SpecField::teps, "TEPS", "teps"},
    {SpecField::toefl, "TOEFL iBT", "toefl"},
};
// The column of the record number as the table view shows it: 1 is the newest record.
inline constexpr const char* kNumberColumn = "number";

// Code page 949 text as the console shows it, in UTF-8: a control byte, or a byte that makes no
// character, is '?' there and here. One column on the console stays one column here.
std::string ShownText(std::string_view cp949);

// A field as exported: its shown text without the leading spaces that pad it to its width.
// Spaces after the value are part of what was typed and stay.
std::string ExportedField(const char* field);

// Stores UTF-8 text into the field exactly as the input screen stores a typed answer: in code
// page 949 with '?' for a character it lacks, cut to the field's width without splitting a
// character. A line break or another control character is something no typed answer holds:
// such text is refused, the field is left as it was, and the result says why.
std::optional<std::string> StoreField(SpecRecord& record, SpecField field, std::string_view utf8);
