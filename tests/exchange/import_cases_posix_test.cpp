// Imports as people make them: a file's bytes and UserInfo.dat's before, to UserInfo.dat's bytes
// after (or the refusal) and the words of the report. The hand-typed CSV, the spreadsheets' saves
// in their encodings and separators, the edited export, the cut and dropped values.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exchange/import_plan.h"
#include "exchange/import_report.h"
#include "exchange/records_import.h"
#include "platform/console/cp949.h"
#include "records/spec_file_format.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

using spec_testing::Fields;

constexpr const char* kHeader = "number,date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\r\n";
// The same columns without the number: seven fields a row, so a row with only a date is the date
// and six commas.
constexpr const char* kPlainHeader = "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\r\n";

// UserInfo.dat holding these records, oldest first, as the screens write it.
std::string File(const std::vector<Fields>& oldestFirst) {
  // The records go through the same SpecRecordLine for every expected file, so a case states
  // fields and not padded columns. The order given is the order of the lines, so callers must pass
  // the oldest first.
  std::vector<std::string> lines;
  for (const Fields& fields : oldestFirst)
    lines.push_back(SpecRecordLine(spec_testing::MakeRecord(fields)));
  return spec_testing::Joined(lines);
}

// A complete record in which only the date and the TOEIC score vary. The order of the fields is
// that of the plain header, which puts TOEIC at index 4; Cases() relies on that index when it
// changes a score.
Fields Spec(const std::string& date, const std::string& toeic = "900") {
  return {date, "1990", "남자", "학사", toeic, "800", "100"};
}

// Builds the bytes of a UTF-16 file from UTF-8 text, byte-order mark first, so the cases can keep
// their text readable in the source.
std::string Utf16(const std::string& utf8, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // The loop has no step of its own: DecodeUtf8 moves pos past the character it reads.
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c = cp949::DecodeUtf8(utf8, pos);
    std::vector<char16_t> units;
    // Characters above U+FFFF need two units. For U+1F600 the remainder is 0xF600: its upper bits
    // give 0xD800 + 0x3D = 0xD83D, its low ten bits 0xDC00 + 0x200 = 0xDE00.
    if (c >= 0x10000) {
      units = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
               static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    } else {
      units = {static_cast<char16_t>(c)};
    }
    for (char16_t u : units) {
      // U+B0A8 becomes B0 A8 in big-endian order and A8 B0 in little-endian. The braces below make
      // a string of exactly these two chars, zero bytes included; parentheses would ask for a
      // repeat count and one char.
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
  }
  return bytes;
}

// Records dated 2000 01 01, 2000 01 02 and so on, oldest first, alike except for the date. The day
// is padded to two digits, so a count above 31 would give dates that do not exist.
std::vector<Fields> Numbered(int count) {
  std::vector<Fields> records;
  for (int i = 1; i <= count; ++i)
    records.push_back(Spec("2000 01 " + std::string(i < 10 ? "0" : "") + std::to_string(i)));
  return records;
}

// Takes the first list by value, so the caller's list stays as it was.
std::vector<Fields> Concat(std::vector<Fields> a, const std::vector<Fields>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One row of the table, filled by position. A case that expects success stops after the words and
// leaves refusedLine at 0, which the test does not look at then.
struct ImportCase {
  const char* name;
  // Bytes as the file holds them, in code page 949; an empty string stands for no records stored.
  std::string stored;  // UserInfo.dat before
  std::string input;   // the file imported
  bool replace;
  // This decides which half of the test runs: without a value the import must fail, with one it
  // must succeed and leave exactly these bytes. A file that changes nothing therefore repeats the
  // stored bytes here.
  std::optional<std::string> after;  // UserInfo.dat after; nothing when the file is refused
  // Each is searched for as a part of the text, so a case pins down only the wording it cares
  // about.
  std::vector<std::string> words;    // in the report, or in the refusal
  int refusedLine = 0;
};

// Built when the program starts, from the functions defined above it; it holds 2000 01 01 to 2000
// 01 05.
const std::string kFive = File(Numbered(5));
// Numbered(5) as exported: newest first, with the numbers of the table.
std::string FiveExported(const std::string& toeicOfTwo = "900") {
  std::string csv = kHeader;
  for (int n = 1; n <= 5; ++n) {
    csv += std::to_string(n) + ",2000 01 0" + std::to_string(6 - n) + ",1990,남자,학사," +
           (n == 2 ? toeicOfTwo : "900") + ",800,100\r\n";
  }
  return csv;
}

std::vector<ImportCase> Cases() {
  // The record most cases import. Its date is later than those of the numbered records, so it
  // belongs after them in the file.
  const Fields typed = {"2024 01 02", "1990", "남자", "학사", "900", "800", "100"};
  // With one more record these make 17, three over the limit of 14. The expected file therefore
  // starts at index 3, 2000 01 04, and ends with the new record.
  std::vector<Fields> sixteen = Numbered(16);
  std::vector<Fields> changedFive = Numbered(5);
  // Index 3 is 2000 01 04 and index 4 is TOEIC, the same change that FiveExported("955") makes. A
  // plain import keeps the old record and adds the changed one after it, giving six records; a
  // replacing import leaves five.
  changedFive[3][4] = "955";
  return {
      // Spaces after the separators, as people type CSV by hand.
      {"hand-typed spaces",
       "",
       std::string(kHeader) + "1, 2024 01 02, 1990, 남자, 학사, 900, 800, 100\n",
       false,
       File({typed}),
       {"Read in.csv as UTF-8, separated by commas: 1 row.", "/r/UserInfo.dat holds 1 record."}},
      {"hand-typed spaces in JSON",
       "",
       R"([{"date": " 2024 01 02", "birthYear": " 1990", "gender": "  남자", "education": " 학사", "toeic": " 900", "teps": 800, "toefl": "100"}])",
       false,
       File({typed}),
       {"Read in.csv as UTF-8: 1 row."}},
      // A last record cut short: nothing is glued to it.
      {"stored record cut short",
       File({Spec("2000 01 01")}) + "\r\n2000 01 02 19",
       std::string(kPlainHeader) + "2024 01 02,1990,남자,학사,900,800,100\r\n",
       false,
       File({Spec("2000 01 01"), {"2000 01 02", "19", "", "", "", "", ""}, typed}),
       {"Added 1 record"}},
      // More than 14 stored: every record dropped is named.
      {"sixteen stored",
       File(sixteen),
       std::string(kPlainHeader) + "2024 01 02,1990,남자,학사,900,800,100\r\n",
       false,
       File(Concat(std::vector<Fields>(sixteen.begin() + 3, sixteen.end()), {typed})),
       {"The 14-record rule dropped 3 records, oldest first:\n  2000 01 01", "\n  2000 01 03",
        "holds 14 records."}},
      // C1 control characters never reach the terminal.
      {"C1 in a JSON key",
       "",
       "[{\"\\u009d52;c;aGk=\\u009c\": \"\"}]",
       false,
       std::nullopt,
       {"unknown name \"?52;c;aGk=?\""},
       1},
      {"C1 in a value",
       "",
       std::string(kPlainHeader) + "2024\xC2\x9B"
                                   "2J,,,,,,\r\n",
       false,
       std::nullopt,
       {"the date field holds a control character"},
       2},
      // Blank spreadsheet rows.
      {"empty rows without numbers",
       "",
       std::string(kPlainHeader) +
           ",,,,,,\r\n2024 01 02,1990,남자,학사,900,800,100\r\n , ,,,,,\r\n",
       false,
       File({typed}),
       {"Skipped 2 empty rows (lines 2 and 4)."}},
      {"empty rows with numbers",
       "",
       std::string(kHeader) + ",,,,,,,\r\n1,2024 01 02,1990,남자,학사,900,800,100\r\n,,,,,,,\r\n",
       false,
       File({typed}),
       {"Skipped 2 empty rows (lines 2 and 4)."}},
      {"only empty rows",
       kFive,
       std::string(kHeader) + ",,,,,,,\r\n",
       false,
       kFive,
       {"Skipped 1 empty row (line 2).", "in.csv holds no records; nothing was added."}},
      // An export edited in a spreadsheet and brought back.
      {"edited export, plain import",
       kFive,
       FiveExported("955"),
       false,
       File({changedFive[0], changedFive[1], changedFive[2], Spec("2000 01 04"), changedFive[3],
             changedFive[4]}),
       {"Skipped 4 rows identical to stored records (lines 2, 4, 5 and 6).", "Added 1 record",
        "Placed among the stored records by date: 1 stored record stays newer than records added now.",
        "holds 6 records."}},
      {"edited export, replace",
       kFive,
       FiveExported("955"),
       true,
       File(changedFive),
       {"Replaced the records of /r/UserInfo.dat with 5 records, oldest first:",
        "Removed 1 stored record that the file does not hold:\n  2000 01 04   1990     남자      학사       900",
        "holds 5 records."}},
      {"export unchanged, plain import",
       kFive,
       FiveExported(),
       false,
       kFive,
       {"Skipped 5 rows identical", "Added 0 records to /r/UserInfo.dat.",
        "stays as it was: 5 records."}},
      {"replace with more than 14",
       kFive,
       [] {
         std::string csv = kPlainHeader;
         // Sixteen rows, from 20 down to 5, newest first like an export. Two are over the limit of
         // 14.
         for (int day = 20; day >= 5; --day)
           csv +=
               "2024 01 " + std::string(day < 10 ? "0" : "") + std::to_string(day) + ",,,,,,\r\n";
         return csv;
       }(),
       true,
       [] {
         std::vector<Fields> kept;
         // Days 5 and 6 are the oldest and are dropped, which leaves 7 to 20: fourteen records,
         // written oldest first although the rows came the other way round.
         for (int day = 7; day <= 20; ++day)
           kept.push_back({"2024 01 " + std::string(day < 10 ? "0" : "") + std::to_string(day), "",
                           "", "", "", "", ""});
         return File(kept);
       }(),
       {"The 14-record rule dropped 2 records, oldest first:\n  2024 01 05",
        "Removed 5 stored records"}},
      // A spreadsheet's saves.
      {"UTF-8 with its mark",
       "",
       "\xEF\xBB\xBF" + std::string(kPlainHeader) + "2024 01 02,1990,남자,학사,900,800,100\r\n",
       false,
       File({typed}),
       {"as UTF-8 (with a byte-order mark), separated by commas"}},
      {"unicode text: UTF-16, tabs",
       "",
       Utf16(
           "date\tbirth year\tgender\teducation\tTOEIC\tTEPS\tTOEFL iBT\r\n2024 01 02\t1990\t남자\t학사\t900\t800\t100\r\n",
           false),
       false,
       File({typed}),
       {"as UTF-16 (little-endian, with a byte-order mark), separated by tabs: 1 row."}},
      {"UTF-16 big-endian",
       "",
       Utf16(std::string(kPlainHeader) + "2024 01 02,1990,남자,학사,900,800,100\r\n", true),
       false,
       File({typed}),
       {"as UTF-16 (big-endian, with a byte-order mark), separated by commas"}},
      {"code page 949 CSV",
       "",
       cp949::FromUtf8(std::string(kPlainHeader) + "2024 01 02,1990,남자,학사,900,800,100\r\n"),
       false,
       File({typed}),
       {"as code page 949, separated by commas"}},
      {"semicolons",
       "",
       "date;birth year;gender;education;TOEIC;TEPS;TOEFL iBT\r\n2024 01 02;1990;남자;학사;900;800;100\r\n",
       false,
       File({typed}),
       {"separated by semicolons"}},
      {"tabs with another header",
       "",
       "day\tbirth year\tgender\teducation\tTOEIC\tTEPS\tTOEFL iBT\r\n",
       false,
       std::nullopt,
       {"the first row is not the header", "its fields seem separated by tabs"},
       1},
      {"UTF-16 cut in half",
       "",
       Utf16(kPlainHeader, false) + "x",
       false,
       std::nullopt,
       {"ends in the middle of a character"},
       2},
      // History written oldest first.
      {"oldest first, no numbers",
       "",
       std::string(kPlainHeader) + "2023-01-05,,,,,,\r\n2023.3.7,,,,,,\r\n2024/01/02,,,,,,\r\n",
       false,
       File({{"2023-01-05", "", "", "", "", "", ""},
             {"2023.3.7", "", "", "", "", "", ""},
             {"2024/01/02", "", "", "", "", "", ""}}),
       {"Rows taken in date order: every date reads as a year, month and day."}},
      {"a row appended with the next number",
       "",
       FiveExported() + "6,2000 01 06,1990,남자,학사,900,800,100\r\n",
       false,
       File(Numbered(6)),
       {"Rows taken in date order"}},
      {"not every date a date: as before",
       "",
       std::string(kPlainHeader) + "2024 01 02,,,,,,\r\n어제,,,,,,\r\n",
       false,
       File({{"어제", "", "", "", "", "", ""}, {"2024 01 02", "", "", "", "", "", ""}}),
       {"Rows taken newest first, as exported (the date on line 3 reads as no date)."}},
      {"placed among the stored by date",
       kFive,
       std::string(kPlainHeader) + "2000 01 03,1990,남자,학사,700,800,100\r\n",
       false,
       File({Spec("2000 01 01"), Spec("2000 01 02"), Spec("2000 01 03"), Spec("2000 01 03", "700"),
             Spec("2000 01 04"), Spec("2000 01 05")}),
       {"Placed among the stored records by date: 2 stored records stay newer than records added now."}},
      {"a stored date that is no date: added last",
       File({{"어제", "", "", "", "", "", ""}}),
       std::string(kPlainHeader) + "2000 01 03,,,,,,\r\n",
       false,
       File({{"어제", "", "", "", "", "", ""}, {"2000 01 03", "", "", "", "", "", ""}}),
       {"Added 1 record"}},
      // Values longer than their field.
      {"cut values told",
       "",
       std::string(kPlainHeader) + "2024 01 02 09:30,19901,남자,석사과정,1000,800,100\r\n",
       false,
       File({{"2024 01 02", "1990", "남자", "석사", "100", "800", "100"}}),
       {"Values cut to fit their fields",
        "line 2, date: \"2024 01 02 09:30\" kept as \"2024 01 02\"",
        "line 2, birth year: \"19901\" kept as \"1990\"",
        "line 2, education: \"석사과정\" kept as \"석사\"",
        "line 2, TOEIC: \"1000\" kept as \"100\""}},
      // JSON that is not an array of records of texts.
      {"JSON null",
       "",
       R"([{"date": "2024 01 02", "birthYear": "1990", "gender": "남자", "education": "학사", "toeic": "900", "teps": null, "toefl": "100"}])",
       false,
       std::nullopt,
       {"the value of \"teps\" is null, neither text in quotes nor a number"},
       1},
      {"JSON true",
       "",
       "[{\"date\": true}]",
       false,
       std::nullopt,
       {"the value of \"date\" is true"},
       1},
      {"JSON single object",
       "",
       R"({"date": "2024 01 02", "birthYear": "1990", "gender": "남자", "education": "학사", "toeic": "900", "teps": "800", "toefl": "100"})",
       false,
       std::nullopt,
       {"where an array of records is expected"},
       1},
      {"JSON Lines",
       "",
       "{\"date\": \"2024 01 02\"}\n{\"date\": \"2024 01 03\"}\n",
       false,
       std::nullopt,
       {"where an array of records is expected"},
       1},
  };
}

// Runs the steps of an import on strings in memory: read the file, plan against the stored
// records, then build the new bytes and the report.
TEST(ImportCases, FileBytesToUserInfoDatAndTheReport) {
  for (const ImportCase& c : Cases()) {
    // All cases share one loop, so a failure is traceable to its case only through this name.
    SCOPED_TRACE(c.name);
    // Reading takes nothing but the imported bytes, so a refusal cannot depend on what is stored.
    const ImportedRecords imported = ReadImportedRecords(c.input);
    if (!c.after) {
      // Must stop the test here, since the lines below read through the error. An ASSERT also ends
      // the whole loop, so later cases do not run after it fails.
      ASSERT_TRUE(imported.error) << "not refused";
      EXPECT_EQ(imported.error->line, c.refusedLine) << imported.error->message;
      for (const std::string& words : c.words)
        EXPECT_NE(imported.error->message.find(words), std::string::npos)
            << imported.error->message;
      // A refused file has no plan and no report; its message is all there is to check.
      continue;
    }
    // The message after << is evaluated only when the check fails, and then there is an error to
    // read.
    ASSERT_FALSE(imported.error) << imported.error->line << ": " << imported.error->message;
    // The two names are labels for the report, and the expected words repeat them; this test opens
    // neither.
    const ImportReportFacts facts{"in.csv", "/r/UserInfo.dat", false, c.replace};
    // Starts as the stored bytes, so every path that writes nothing is expected to leave them
    // untouched.
    std::string after = c.stored, report;
    // A readable file may still hold no records, such as one with only empty rows. No plan is made
    // then, even for a replacing import, and the stored records stay.
    if (imported.oldestFirst.empty()) {
      report = ImportReportOfNothing(facts, imported);
    } else {
      const ImportPlan plan = PlanImport(ReadSpecRecords(c.stored), imported, c.replace);
      // When every row is already stored, the plan changes nothing and the old bytes are compared
      // as they are, not written anew from the parsed records.
      if (plan.changes) after = SpecFileBytes(plan.result);
      report = ImportReport(facts, imported, plan);
    }
    // Both sides are turned into UTF-8 so that a failure prints readable Korean.
    EXPECT_EQ(cp949::ToUtf8(after), cp949::ToUtf8(*c.after));
    for (const std::string& words : c.words)
      EXPECT_NE(report.find(words), std::string::npos) << words << " not in:\n" << report;
  }
}

}  // namespace
