// Reading records back from CSV and JSON: each field as the input screen stores a typed answer,
// and any bad row refusing the whole file with its line number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/csv_reader.h"
#include "exchange/records_import.h"
#include "exchange/text_decoding.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

using spec_testing::Fields;
using spec_testing::FieldsOf;

constexpr const char* kHeader = "number,date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\r\n";

// For input that must be accepted: returns the fields of each record, oldest first, so a test can
// compare plain strings.
std::vector<Fields> Imported(const std::string& text) {
  ImportedRecords imported = ReadImportedRecords(text);
  // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The error is
  // read only if the check fails.
  EXPECT_FALSE(imported.error) << imported.error->line << ": " << imported.error->message;
  std::vector<Fields> records;
  for (const SpecRecord& record : imported.oldestFirst) records.push_back(FieldsOf(record));
  return records;
}

TEST(RecordsImport, FieldsAreCutAsTypedAnswersAndTextOutsideCodePage949IsAQuestionMark) {
  // Widths count code page 949 bytes, two for a Korean syllable. "a학사" needs five bytes where four
  // fit, so it is cut to "a학" and no syllable is split; "9901" keeps three digits. The emoji and
  // the Thai letter have no place in that code page, and each becomes one question mark.
  const std::string csv =
      std::string(kHeader) + "1,1993 01 30 and more,19931,남자입니다,a학사,9901,😀,ก\r\n";
  EXPECT_EQ(Imported(csv),
            (std::vector<Fields>{{"1993 01 30", "1993", "남자", "a학", "990", "?", "?"}}));
}

// Leading spaces are the fixed-width file's padding (" 19" and "19" make the same line); trailing
// spaces are the user's.
TEST(RecordsImport, QuotedFieldsKeepCommasQuotesAndSpaces) {
  // A doubled quote inside quotes stands for one quote, so the date reads a,"b" with its trailing
  // space, and four quotes in a row are a field holding a single quote.
  const std::string csv =
      std::string(kHeader) + "1,\"a,\"\"b\"\" \",\" 19\",\"\",여,\"1,2\",\"\"\"\",9 \r\n";
  EXPECT_EQ(Imported(csv), (std::vector<Fields>{{"a,\"b\" ", "19", "", "여", "1,2", "\"", "9 "}}));
}

TEST(RecordsImport, RowsComeNewestFirstOrInTheOrderOfTheirNumbers) {
  // The dates here are words, so no order can be read from them and the rows count as newest
  // first.
  const std::string unnumbered =
      "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\nnewest,,,,,,\nolder,,,,,,\noldest,,,,,,\n";
  // The numbers overrule the order of the rows: 1 is the newest wherever it stands.
  const std::string renumbered =
      std::string(kHeader) + "2,older,,,,,,\n3,oldest,,,,,,\n1,newest,,,,,,\n";
  // The keys come in differing orders and one number is text in quotes; neither may change the
  // result.
  const std::string json =
      R"([{"number": 2, "date": "older", "birthYear": "", "gender": "", "education": "",
    "toeic": "", "teps": "", "toefl": ""},
    {"toefl": "", "teps": "", "toeic": "", "education": "", "gender": "", "birthYear": "", "date": "oldest", "number": "3"},
    {"number": 1, "date": "newest", "birthYear": "", "gender": "", "education": "", "toeic": "", "teps": "", "toefl": ""}])";
  for (const std::string& text : {unnumbered, renumbered, json}) {
    std::vector<Fields> records = Imported(text);
    // Stops before the indexes below could reach past the end.
    ASSERT_EQ(records.size(), 3u) << text;
    EXPECT_EQ(records[0][0], "oldest");
    EXPECT_EQ(records[1][0], "older");
    EXPECT_EQ(records[2][0], "newest");
  }
}

TEST(RecordsImport, JsonEscapesAndNumbersAreTakenAsText) {
  const std::string json =
      R"([{"date": "\u0032020\/\"x\\", "birthYear": 1994, "gender": "\uc5ec", "education": "\ud83d\ude00",
    "toeic": 8e2, "teps": "", "toefl": "99"}])";
  EXPECT_EQ(Imported(json),
            (std::vector<Fields>{{"2020/\"x\\", "1994", "여", "?", "8e2", "", "99"}}));
}

// A text that must be refused, the line to be blamed, counted from 1, and a part of the message.
struct BadInput {
  const char* name;
  std::string text;
  int line;
  const char* message;
};

const std::string kRow = "1,2024 01 01,1990,남자,학사,900,800,100\r\n";

const BadInput kBadInputs[] = {
    {"line break inside a quoted field",
     std::string(kHeader) + kRow + "2,\"2024\r\n01\",1990,,,,,\r\n", 3,
     "the date field holds a line break, which no record can store"},
    {"control byte",
     std::string(kHeader) + kRow +
         "3,2024,19\x01"
         "0,,,,,\r\n",
     3, "the birth year field holds a control character"},
    {"tab", std::string(kHeader) + "1,,,,\t,,,\r\n", 2,
     "the education field holds a control character"},
    {"quote inside a plain field", std::string(kHeader) + "1,20\"24,,,,,,\r\n", 2,
     "a quote inside a field"},
    {"text after a closing quote", std::string(kHeader) + "1,\"2024\"x,,,,,,\r\n", 2,
     "text after the closing quote"},
    {"quote never closed, reported where it opens",
     std::string(kHeader) + kRow + "2,\"2024,,,,,,\r\n3,,,,,,,\r\n", 3, "never closed"},
    {"too few fields", std::string(kHeader) + kRow + "2,2024,1990\r\n", 3,
     "3 fields where the header has 8"},
    {"too many fields", std::string(kHeader) + "1,,,,,,,,\r\n", 2,
     "9 fields where the header has 8"},
    {"the first bad row in the file is the one told",
     std::string(kHeader) + "1,,,,,,\"a\nb\nc\",\r\n2,,\r\n", 2,
     "the TEPS field holds a line break"},
    {"neither UTF-8 nor code page 949", std::string(kHeader) + kRow + "2,\xB3,,,,,,\r\n", 3,
     "not UTF-8, nor code page 949"},
    {"overlong UTF-8 and a byte code page 949 lacks",
     std::string(kHeader) + "1,\xC0\xAF\x80,,,,,,\r\n", 2, "not UTF-8"},
    {"UTF-8's mark before other text",
     "\xEF\xBB\xBF" + std::string(kHeader) + "1,\xB3\xB2,,,,,,\r\n", 2, "though it begins with"},
    {"another header", "date,year,gender,education,TOEIC,TEPS,TOEFL iBT\r\n", 1,
     "the first row is not the header"},
    {"number that is not one", std::string(kHeader) + "x,,,,,,,\r\n", 2, "is not a record number"},
    {"number zero", std::string(kHeader) + "0,,,,,,,\r\n", 2, "is not a record number"},
    {"number twice", std::string(kHeader) + kRow + "1,,,,,,,\r\n", 3, "number 1 is also on line 2"},
    {"empty file", "", 1, "holds nothing"},
    {"json: field missing", "[\n{\"date\": \"\", \"birthYear\": \"\"}]", 2,
     "a record without \"gender\""},
    {"json: unknown name, shown safely", "[{\"date\": \"\", \"\\u001b[2J\": 1}]", 1,
     "unknown name \"?[2J\""},
    {"json: a field twice", "[{\"date\": \"\", \"date\": \"\"}]", 1, "two values of \"date\""},
    {"json: raw line break in text", "[\n\n{\"date\": \"a\nb\"}]", 3,
     "a control character inside text in quotes"},
    {"json: escaped NUL",
     "[{\"date\": \"a\\u0000\", \"birthYear\": \"\", \"gender\": \"\", \"education\": \"\", "
     "\"toeic\": \"\", \"teps\": \"\", \"toefl\": \"\"}]",
     1, "the date field holds a control character"},
    {"json: half a character", "[{\"date\": \"\\ud800\"}]", 1, "half a character"},
    {"json: nested value", "[{\"date\": [1]}]", 1, "neither text in quotes nor a number"},
    {"json: text after the array", "[]\r\n[]", 2, "text after the closing ']'"},
    {"json: numbers on some records only",
     "[{\"date\": \"\", \"birthYear\": \"\", \"gender\": \"\", \"education\": \"\", \"toeic\": \"\", \"teps\": \"\", \"toefl\": \"\"},\n"
     "{\"number\": 1, \"date\": \"\", \"birthYear\": \"\", \"gender\": \"\", \"education\": \"\", \"toeic\": \"\", \"teps\": \"\", \"toefl\": \"\"}]",
     2, "some records have a number"},
};

TEST(RecordsImport, AnyBadRowRefusesTheWholeFileWithItsLine) {
  for (const BadInput& bad : kBadInputs) {
    ImportedRecords imported = ReadImportedRecords(bad.text);
    // Guards the reads through the error below; one accepted text ends the loop.
    ASSERT_TRUE(imported.error) << bad.name;
    EXPECT_EQ(imported.error->line, bad.line) << bad.name << ": " << imported.error->message;
    EXPECT_NE(imported.error->message.find(bad.message), std::string::npos)
        << bad.name << ": " << imported.error->message;
    // A refusal must not hand over the good rows that came before the bad one.
    EXPECT_TRUE(imported.oldestFirst.empty()) << bad.name;
  }
}

TEST(RecordsImport, TenThousandRowsAreReadAndOneBadRowAmongThemIsFound) {
  std::string csv = kHeader;
  // TOEFL is the number modulo 1000, which makes the ends tell apart: number 1 gives "1" and
  // number 10000 gives "0". If the order were reversed, the check on the last record would see
  // "0".
  for (int i = 1; i <= 10000; ++i)
    csv += std::to_string(i) + ",\"2024 01 01\",1990,남자,학사,900,800," +
           std::to_string(i % 1000) + "\r\n";
  ImportedRecords imported = ReadImportedRecords(csv);
  ASSERT_FALSE(imported.error);
  ASSERT_EQ(imported.oldestFirst.size(), 10000u);
  EXPECT_STREQ(imported.oldestFirst.back()[SpecField::toefl],
               "1");  // number 1, the newest, comes last

  // The search runs from the end, so the last row is the one changed. The six characters found
  // become a plain field with a quote in it, which is refused.
  csv.replace(csv.rfind(",1990,"), 6, ",19\"90,");
  imported = ReadImportedRecords(csv);
  ASSERT_TRUE(imported.error);
  EXPECT_EQ(imported.error->line, 10001);
}

TEST(CsvReader, RowsEndAtCrLfLfOrCrAndBlankLinesHoldNone) {
  // The lines are: a,b on 1, a blank 2, c on 3 ended by a lone CR, d on 4 with a quoted field
  // running into 5, a blank 6, and g on 7. The literal is split after the byte-order mark because
  // "a" would be read as part of the \xBF escape.
  CsvReadResult csv = ReadCsv(DecodeImportedText("\xEF\xBB\xBF"
                                                 "a,b\r\n\r\nc\rd,\"e\r\nf\"\n\ng\n")
                                  .utf8);
  ASSERT_FALSE(csv.error);
  ASSERT_EQ(csv.rows.size(), 4u);
  // Equal to plain "a" only if the byte-order mark is gone from the first field.
  EXPECT_EQ(csv.rows[0].fields, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(csv.rows[1].fields, (std::vector<std::string>{"c"}));
  EXPECT_EQ(csv.rows[1].line, 3);
  // The break inside quotes is kept as the two characters it was, not turned into a single LF.
  EXPECT_EQ(csv.rows[2].fields, (std::vector<std::string>{"d", "e\r\nf"}));
  EXPECT_EQ(csv.rows[2].line, 4);
  EXPECT_EQ(csv.rows[3].line, 7);
}

}  // namespace
