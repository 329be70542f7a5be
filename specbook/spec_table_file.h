#pragma once
#include <cstdio>
#include <string>

// UserInfo.dat in the records folder: one 37-byte line per record, oldest first, CR LF
// between records and none after the last. Each field is right-aligned in its file width with
// spaces, the fields separated by single spaces:
//   date(10) birthYear(4) gender(4) education(4) toeic(3) teps(3) toefl(3)
// Every write replaces the file whole (file_replace.h): a write that fails leaves the old file
// as it was, and shows nothing.

inline constexpr const char* kUserInfoFile = "UserInfo.dat";

// UserInfo.dat in the records folder chosen at start (platform/paths): the bare name, in the
// working folder, unless the program chose another folder.
std::string UserInfoPath();

// Reads UserInfo.dat into rows 14 downward (the first line into row 14) and returns the new
// `nextFreeRow`, which it also leaves in the table. A missing or unreadable file is no records.
int LoadSpecTable();

// Writes the record in `row` as a new last line of UserInfo.dat, after a line break when the
// last load found any record. Changes neither the table nor `nextFreeRow`.
void AppendSpecRecord(int row);

// Replaces UserInfo.dat with the table's records, oldest first.
void RewriteSpecFile();

// The reading and the bytes behind the three operations, for the fuzz target and tests.
// Reads an open stream the way LoadSpecTable reads the file.
int LoadSpecTableFrom(std::FILE* stream);
// The whole file as RewriteSpecFile writes it.
std::string SpecFileBytes();
// One record's line as both writers store it, without a line break.
struct SpecRecord;
std::string SpecRecordLine(const SpecRecord& record);
