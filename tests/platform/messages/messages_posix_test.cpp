// The choice of language from the locale's environment, our reader of gettext's .mo files (on
// catalogs that msgfmt compiles here, in both byte orders) and the filling of {name}.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/messages/message_language.h"
#include "platform/messages/messages.h"

namespace {

using messages::LanguageOfEnvironment;
using messages::MessageCatalog;
using messages::MessageLanguage;

TEST(MessageLanguage, TheLocaleAndLanguageDecideAsGettextDoes) {
  struct Case {
    std::map<std::string, std::string> environment;
    MessageLanguage expected;
  };
  const MessageLanguage english = MessageLanguage::english;
  const MessageLanguage utf8 = MessageLanguage::koreanUtf8;
  const MessageLanguage cp949 = MessageLanguage::koreanCp949;
  // The locale supplies the encoding even when LANGUAGE picks the language: with LANG=en_US.UTF-8
  // and LANGUAGE=fr:ko_KR:en, French is passed over, ko_KR is taken and the result is Korean in
  // UTF-8. A LANGUAGE that names neither Korean nor English gives English, even in a Korean
  // locale.
  const Case cases[] = {
      {{}, english},
      {{{"LANG", "ko_KR.UTF-8"}}, utf8},
      {{{"LANG", "ko_KR.utf8"}}, utf8},
      {{{"LANG", "ko_KR.UTF-8@latin"}}, utf8},
      {{{"LANG", "ko_KR.eucKR"}}, cp949},
      {{{"LANG", "ko_KR.EUC-KR"}}, cp949},
      {{{"LANG", "ko_KR.CP949"}}, cp949},
      {{{"LANG", "ko_KR"}}, cp949},               // glibc's ko_KR is EUC-KR
      {{{"LANG", "ko_KR.ISO-8859-1"}}, english},  // cannot hold Korean
      {{{"LANG", "ko_KRx.UTF-8"}}, english},
      {{{"LANG", "ko"}}, english},  // no locale of that name
      {{{"LANG", "en_US.UTF-8"}}, english},
      {{{"LANG", "C.UTF-8"}}, english},
      {{{"LANG", "POSIX"}}, english},
      // The first set of LC_ALL, LC_MESSAGES and LANG is the locale.
      {{{"LC_ALL", "C"}, {"LANG", "ko_KR.UTF-8"}}, english},
      {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, utf8},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, english},
      // LANGUAGE lists languages by preference, except in the C locale.
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ko"}}, utf8},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:ko_KR:en"}}, utf8},
      {{{"LANG", "ko_KR.UTF-8"}, {"LANGUAGE", "en:ko"}}, english},
      {{{"LANG", "ko_KR.UTF-8"}, {"LANGUAGE", "fr"}}, english},
      {{{"LANG", "C"}, {"LANGUAGE", "ko"}}, english},
      {{{"LANG", "en_US"}, {"LANGUAGE", "ko"}}, english},  // ISO-8859-1
  };
  for (const Case& c : cases) {
    // Stands in for getenv, so the cases neither read nor change the real environment. An unset
    // variable comes back as an empty string, which the chooser must treat as not set.
    const auto variable = [&](const char* name) {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? std::string() : it->second;
    };
    // Lists the case's variables, so that a failure shows which environment was misjudged.
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
    EXPECT_EQ(LanguageOfEnvironment(variable), c.expected) << shown;
  }
}

TEST(MessageFill, NamesAreFilledWhereverTheTextPutsThem) {
  using messages::Fill;
  EXPECT_EQ(Fill("{file}, line {line}", {{"file", "a.csv"}, {"line", "3"}}), "a.csv, line 3");
  // A translation may reorder the names, so values are matched by name and not by position.
  EXPECT_EQ(Fill("{line}행: {file}", {{"file", "a.csv"}, {"line", "3"}}), "3행: a.csv");
  EXPECT_EQ(Fill("{x} and {x}", {{"x", "1"}}), "1 and 1");
  // Braces that name nothing stay; a value is never read as a name.
  EXPECT_EQ(Fill("put them in [ ] or { } {", {{"x", "1"}}), "put them in [ ] or { } {");
  // The value put in for {x} is itself "{x}" and must come out as it is; filling the result again
  // would never finish.
  EXPECT_EQ(Fill("{unknown} {x}", {{"x", "{x}"}}), "{unknown} {x}");
  EXPECT_EQ(Fill("", {}), "");
}

// A catalog compiled by msgfmt from `po` (its header and entries), in the byte order asked.
std::string Compiled(const std::string& po, const char* endianness = "little") {
  // Named for this process: the tests run in parallel.
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  // Calls within one process share this name, which works because each call removes both files
  // before it returns.
  const std::string name = "messages_test_" + std::to_string(getpid());
  const std::string source = (folder / (name + ".po")).string();
  const std::string compiled = (folder / (name + ".mo")).string();
  // The temporary stream closes at the end of this statement, so the whole source is on disk
  // before msgfmt opens it.
  std::ofstream(source) << po;
  const std::string command =
      std::string("msgfmt --endianness=") + endianness + " -o '" + compiled + "' '" + source + "'";
  // A failed msgfmt is reported here but does not stop the caller, which then gets whatever bytes
  // could be read.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(compiled, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(source);
  std::filesystem::remove(compiled);
  return bytes.str();
}

// The entry with the empty msgid is the catalog's header, which carries the plural rule: n != 1 is
// 0 for one record and 1 for any other count, zero included. The plural texts differ from their
// ids, so a fallback to English cannot pass for a translation. msgfmt leaves out the entry whose
// msgstr is empty.
const char* kTwoForms = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "{count} record"
msgid_plural "{count} records"
msgstr[0] "one {count}"
msgstr[1] "many {count}"

msgid "cannot read {file}"
msgstr "{file} 파일을 읽을 수 없습니다"

msgid "untranslated"
msgstr ""
)";

TEST(MessageCatalog, ReadsWhatMsgfmtWritesInEitherByteOrder) {
  // One of the two orders is foreign to whatever machine runs the test, so the reader's byte
  // swapping is exercised on each.
  for (const char* endianness : {"little", "big"}) {
    const std::optional<MessageCatalog> catalog =
        MessageCatalog::Read(Compiled(kTwoForms, endianness));
    ASSERT_TRUE(catalog) << endianness;
    // Find returns a null pointer for an id it lacks, so this stops the test before the
    // dereference below.
    ASSERT_TRUE(catalog->Find("cannot read {file}"));
    EXPECT_EQ(*catalog->Find("cannot read {file}"), "{file} 파일을 읽을 수 없습니다");
    EXPECT_EQ(catalog->Find("untranslated"), nullptr);
    // Plural entries are looked up by their singular id alone; the count then goes through the
    // header's rule. One gives form 0, while 0 and 15 give form 1.
    EXPECT_EQ(*catalog->FindPlural("{count} record", 1), "one {count}");
    EXPECT_EQ(*catalog->FindPlural("{count} record", 0), "many {count}");
    EXPECT_EQ(*catalog->FindPlural("{count} record", 15), "many {count}");
    EXPECT_EQ(catalog->FindPlural("{count} row", 2), nullptr);
  }
}

TEST(MessageCatalog, KoreansOneFormServesEveryCount) {
  // The rule plural=0 picks form 0 whatever the count, so a count of 1 needs no special form,
  // unlike in the catalog above.
  const std::optional<MessageCatalog> catalog = MessageCatalog::Read(Compiled(R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=1; plural=0;\n"

msgid "{count} record"
msgid_plural "{count} records"
msgstr[0] "기록 {count}개"
)"));
  ASSERT_TRUE(catalog);
  for (const unsigned long n : {0ul, 1ul, 2ul, 14ul})
    EXPECT_EQ(*catalog->FindPlural("{count} record", n), "기록 {count}개") << n;
}

TEST(MessageCatalog, BytesThatAreNoCatalogAreRefusedWholeNeverReadPastTheirEnd) {
  const std::string good = Compiled(kTwoForms);
  // The undamaged bytes must be accepted first, or the refusals below would prove nothing about
  // the damage.
  ASSERT_TRUE(MessageCatalog::Read(good));
  EXPECT_FALSE(MessageCatalog::Read(""));
  EXPECT_FALSE(MessageCatalog::Read("not a message catalog, but long enough to hold a header"));
  // Cut anywhere inside its tables and strings, the file is refused.
  // (The last byte is the zero that ends the last string, which no length counts.)
  for (size_t size = 0; size + 1 < good.size(); size += 7)
    EXPECT_FALSE(MessageCatalog::Read(std::string_view(good).substr(0, size))) << size;
  // A count of strings far past the file's end.
  std::string huge = good;
  // In a .mo file the number of strings is stored at bytes 8 to 11, low byte first in this
  // little-endian catalog. Filling the lower three raises it from 3 to 16,777,215, whose tables
  // could not fit in the file.
  huge[8] = huge[9] = huge[10] = '\xFF';
  EXPECT_FALSE(MessageCatalog::Read(huge));
}

TEST(MessageCatalog, ConvertingFailsWholeOrChangesEveryTranslation) {
  std::optional<MessageCatalog> catalog = MessageCatalog::Read(Compiled(kTwoForms));
  ASSERT_TRUE(catalog);
  // The converter accepts some texts and refuses the one starting with "many". The translation
  // checked next must still be the original and not "x", so results may not be stored until every
  // one has succeeded.
  EXPECT_FALSE(catalog->ConvertEach([](const std::string& text) -> std::optional<std::string> {
    if (text.starts_with("many")) return std::nullopt;
    return "x";
  }));
  EXPECT_EQ(*catalog->Find("cannot read {file}"), "{file} 파일을 읽을 수 없습니다");
  EXPECT_TRUE(catalog->ConvertEach(
      [](const std::string& text) -> std::optional<std::string> { return "[" + text + "]"; }));
  EXPECT_EQ(*catalog->Find("cannot read {file}"), "[{file} 파일을 읽을 수 없습니다]");
  // The brackets enclose this one form, so the converter is given each plural form separately and
  // not the entry's forms joined together.
  EXPECT_EQ(*catalog->FindPlural("{count} record", 3), "[many {count}]");
}

TEST(Messages, WithoutACatalogEveryMessageIsItsEnglishId) {
  // The catalog in use is shared by the whole process, so the test clears it at the start and
  // again at the end. The checks between are EXPECTs, which let a failing test still reach that
  // last reset.
  messages::UseCatalog(std::nullopt);
  EXPECT_STREQ(_("cannot read {file}"), "cannot read {file}");
  EXPECT_STREQ(messages::Plural("{count} record", "{count} records", 1), "{count} record");
  // Without a catalog the English rule applies: the singular id for exactly 1 and the plural id
  // otherwise, 0 included.
  EXPECT_STREQ(messages::Plural("{count} record", "{count} records", 0), "{count} records");
  messages::UseCatalog(MessageCatalog::Read(Compiled(kTwoForms)));
  EXPECT_STREQ(_("cannot read {file}"), "{file} 파일을 읽을 수 없습니다");
  // The catalog has no entry for this id, so the lookup finds nothing and the id itself is shown.
  EXPECT_STREQ(_("untranslated"), "untranslated");
  EXPECT_STREQ(messages::Plural("{count} record", "{count} records", 2), "many {count}");
  messages::UseCatalog(std::nullopt);
}

}  // namespace
