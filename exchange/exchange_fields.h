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
    {SpecField::date, "date", "date"},        {SpecField::birthYear, "birth year", "birthYear"},
    {SpecField::gender, "gender", "gender"},  {SpecField::education, "education", "education"},
    {SpecField::toeic, "TOEIC", "toeic"},     {SpecField::teps, "TEPS", "teps"},
    {SpecField::toefl, "TOEFL iBT", "toefl"},
};
// The column of the record number as the table view shows it: 1 is the newest record.
inline constexpr const char* kNumberColumn = "number";

// Code page 949 text as the console shows it, in UTF-8: a control byte, or a byte that makes no
// character, is '?' there and here. One column on the console stays one column here.
std::string ShownText(std::string_view cp949);

// UTF-8 text from a file, in quotes for a message on a terminal: control characters (C0, DEL and
// C1, which some terminals act on) as '?', long text cut short.
std::string QuotedText(std::string_view utf8);

// A field as exported: its shown text without the leading spaces that pad it to its width.
// Spaces after the value are part of what was typed and stay.
std::string ExportedField(const char* field);

// How a value from a file went into its field.
struct StoredField {
  std::optional<std::string> refused;  // why no record can store it; the field is left as it was
  std::string given;                   // the value without the leading spaces that pad it
  std::string kept;  // what the field holds, in UTF-8: `given` unless cut or made '?'
};

// Stores UTF-8 text into the field exactly as the input screen stores a typed answer: in code
// page 949 with '?' for a character it lacks, cut to the field's width without splitting a
// character. Leading spaces are the padding of a fixed-width file and are taken off first;
// trailing ones are the user's and stay. A line break or another control character is something
// no typed answer holds: such text is refused.
StoredField StoreField(SpecRecord& record, SpecField field, std::string_view utf8);
