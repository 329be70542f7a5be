#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_outcome.h"
#include "records/spec_table.h"

// UserInfo.dat in the records folder: one 37-byte line per record, oldest first, CR LF between records and none after
// the last. Each field is right-aligned in its file width with spaces, the fields separated by
// single spaces:
//   date(10) birthYear(4) gender(4) education(4) toeic(3) teps(3) toefl(3)
//
// Every change is made under the file's lock from the file as it stands then, so that two copies
// of the program on one folder lose nothing of each other's: a new record goes after what is on
// disk (the line break and the 14-record rule decided from those bytes), and a change to a record
// that the other copy changed or removed meanwhile is refused. Every write replaces the file
// whole (platform/files/file_replace.h); a write that fails leaves the old file as it was, and
// says why in its result.

inline constexpr const char* kUserInfoFile = "UserInfo.dat";

// UserInfo.dat in the records folder chosen at start (platform/paths): the bare name, in the
// working folder, unless the program chose another folder. The one place that names it.
std::string UserInfoPath();

// What became of a change of the file.
struct SpecSave {
  files::Outcome file;       // the file could not be read, locked or written
  bool recordGone = false;   // the record the user chose was changed or removed meanwhile
  bool ok() const { return file.ok() && !recordGone; }
};

// Reads UserInfo.dat into rows 14 downward (the first line into row 14) and returns the new
// `nextFreeRow`, which it also leaves in the table. A missing or unreadable file, or one that is
// not a regular file, is no records.
int LoadSpecTable();

// Stores the record in `row` as the newest: a new last line, after CR LF when the file holds
// records; with 14 on disk the oldest is dropped and the file rewritten. Changes neither the
// table nor `nextFreeRow`.
SpecSave AppendSpecRecord(int row);

// The same for several records at once, oldest first, under one lock: each is stored as
// AppendSpecRecord stores one. For anything that adds records from outside the screens. The
// records that the 14-record rule drops, of the file and added ones alike, go to `dropped`
// (oldest first) when it is given.
SpecSave AddSpecRecords(std::span<const SpecRecord> records, std::vector<SpecRecord>* dropped = nullptr);

// Puts the record in `row` in place of `seen`, the record that the row held when the table was
// loaded. Refused (recordGone) when the file no longer holds `seen`.
SpecSave ModifySpecRecord(int row, const SpecRecord& seen);

// Removes the record in `row`, as loaded. Refused (recordGone) when the file no longer holds it.
SpecSave DeleteSpecRecord(int row);

// Writes the file's records back as they stand, in the designed format.
SpecSave RewriteSpecFile();

// The reading and the bytes behind the operations, for the fuzz target and tests.
// Reads `bytes` into `table` the way LoadSpecTable reads the file; returns its `nextFreeRow`.
int LoadSpecTableFrom(std::string_view bytes, SpecTable& table = specTable);
// The whole file as a rewrite writes `table`.
std::string SpecFileBytes(const SpecTable& table = specTable);
// `bytes`, the file as it stands, after AddSpecRecords would add `records` to it; what it would
// drop goes to `dropped`. Writes nothing: for showing an addition before making it.
std::string SpecFileBytesAdding(std::string_view bytes, std::span<const SpecRecord> records,
                                std::vector<SpecRecord>* dropped = nullptr);
// One record's line as both writers store it, without a line break.
std::string SpecRecordLine(const SpecRecord& record);
