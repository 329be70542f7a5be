#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/spec_table.h"

// The bytes of UserInfo.dat: one 37-byte line per record, oldest first, CR LF between records and
// none after the last. Each field is right-aligned in its file width with spaces, the fields
// separated by single spaces:
//   date(10) birthYear(4) gender(4) education(4) toeic(3) teps(3) toefl(3)
// Reading goes by position, as the Windows program's text-mode stream read it: a separator is
// stepped over, never looked for, so a file edited by hand reads as it always did.

// The largest UserInfo.dat the program reads. Fourteen records are 544 bytes; a file made
// elsewhere may hold more, which are kept after the 14 the screens show. 1 MiB holds some 27,000
// records, more than anyone's history of specs, and keeps a load or a save within a few MiB of
// memory. A larger file is refused and told, never taken in part.
inline constexpr size_t kMaxSpecFileBytes = size_t{1} << 20;

// Reads `bytes` into rows 14 downward of `table` (the first line into row 14), at most 14
// records, and returns its `nextFreeRow`, which it also leaves in the table.
int LoadSpecTableFrom(std::string_view bytes, SpecTable& table = specTable);

// Every record that `bytes` holds, oldest first, read as LoadSpecTableFrom reads them but past the
// 14th too: the first 14 are the table's.
std::vector<SpecRecord> ReadSpecRecords(std::string_view bytes);

// The whole file as a rewrite writes `table`.
std::string SpecFileBytes(const SpecTable& table = specTable);
// The whole file holding `oldestFirst`, however many.
std::string SpecFileBytes(std::span<const SpecRecord> oldestFirst);

// One record's line as both writers store it, without a line break.
std::string SpecRecordLine(const SpecRecord& record);
// Whether two records make the same line in the file: a field's leading spaces are its padding.
bool SameSpecLine(const SpecRecord& a, const SpecRecord& b);
