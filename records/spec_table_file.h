#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/file_outcome.h"
#include "records/spec_file_format.h"
#include "records/spec_table.h"

// UserInfo.dat in the records folder (its bytes: spec_file_format.h).
//
// Every change is made under the file's lock from the file as it stands then, so that two copies
// of the program on one folder lose nothing of each other's: a new record goes after what is on
// disk (the line break and the 14-record rule decided from those bytes), and a change to a record
// that the other copy changed or removed meanwhile is refused. Every write replaces the file
// whole (platform/files/file_replace.h); a write that fails leaves the old file as it was, and
// says why in its result.
//
// A file made elsewhere may hold more than 14 records. The screens show and change its first 14,
// as designed; the records after them are kept, written back after the 14 as they were read
// (nothing in a file whose order may be wrong is dropped unseen), and each save says how many.

// UserInfo.dat in the records folder chosen at start (platform/paths): the bare name, in the
// working folder, unless the program chose another folder. The one place that names it.
std::string UserInfoPath();

// What became of a change of the file.
struct SpecSave {
  files::Outcome file;      // the file could not be read, locked or written
  bool recordGone = false;  // the record the user chose was changed or removed meanwhile
  int keptPastTable = 0;    // records after the 14th that the file holds, kept as they were
  bool ok() const { return file.ok() && !recordGone; }
};

// Reads UserInfo.dat into rows 14 downward (the first line into row 14) and returns the new
// `nextFreeRow`, which it also leaves in the table. A missing file is no records; so is one that
// exists but cannot be read (not a regular file, no permission, past kMaxSpecFileBytes), which
// SpecLoadOutcome then tells.
int LoadSpecTable();
// Why the last LoadSpecTable found no records in a file that exists; ok after a load that read
// the file or found none.
const files::Outcome& SpecLoadOutcome();

// Stores the record in `row` as the newest: a new last line, after CR LF when the file holds
// records; with 14 on disk the oldest is dropped and the file rewritten. A file whose bytes do
// not end on a whole record (one cut short by a crash or an edit) is never appended to: it is
// written whole from what was read, with the new record last. Changes neither the table nor
// `nextFreeRow`.
SpecSave AppendSpecRecord(int row);

// The same for several records at once, oldest first, under one lock: each is stored as
// AppendSpecRecord stores one.
SpecSave AddSpecRecords(std::span<const SpecRecord> records);

// Puts the record in `row` in place of `seen`, the record that the row held when the table was
// loaded. Refused (recordGone) when the file no longer holds `seen`.
SpecSave ModifySpecRecord(int row, const SpecRecord& seen);

// Removes the record in `row`, as loaded. Refused (recordGone) when the file no longer holds it.
SpecSave DeleteSpecRecord(int row);

// Writes the file's records back as they stand, in the designed format.
SpecSave RewriteSpecFile();

// For changes from outside the screens: under the lock, `change` gets every record that the file
// holds now, oldest first (past the 14th too), and returns the records it should hold instead,
// written whole, or nothing to leave the file as it is.
using SpecRecordsChange =
    std::function<std::optional<std::vector<SpecRecord>>(const std::vector<SpecRecord>& stored)>;
SpecSave UpdateSpecRecords(const SpecRecordsChange& change);
