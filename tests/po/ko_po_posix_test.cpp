// The Korean catalog against the source: every message the program can say has its Korean, none
// is kept for a message the program no longer has, and every translation keeps the {names} its
// English fills in and can be written in EUC-KR (a ko_KR locale without UTF-8).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/console/cp949.h"
#include "platform/messages/message_catalog.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using messages::MessageCatalog;
using testing_support::ScratchFolder;

const std::string kSource = TARVELIN_SOURCE_DIR;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void RunShell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// The ids of a catalog compiled from `po` by `compile` (a shell pipeline reading "$1").
std::set<std::string> IdsOf(const ScratchFolder& scratch, const std::string& po,
                            const std::string& compile) {
  const std::string mo = scratch / "ids.mo";
  RunShell("sh -c '" + compile + " > \"$2\"' -- '" + po + "' '" + mo + "'");
  const std::optional<MessageCatalog> catalog = MessageCatalog::Read(ReadAll(mo));
  EXPECT_TRUE(catalog) << po;
  std::vector<std::string> ids = catalog ? catalog->Ids() : std::vector<std::string>{};
  return {ids.begin(), ids.end()};
}

std::string Listed(const std::set<std::string>& ids) {
  std::string list;
  for (std::string id : ids) {
    for (size_t at = 0; (at = id.find('\n', at)) != std::string::npos; at += 2)
      id.replace(at, 1, "\\n");
    list += "  \"" + id + "\"\n";
  }
  return list;
}

std::set<std::string> Without(const std::set<std::string>& all, const std::set<std::string>& some) {
  std::set<std::string> rest;
  std::set_difference(all.begin(), all.end(), some.begin(), some.end(),
                      std::inserter(rest, rest.end()));
  return rest;
}

TEST(KoreanCatalog, EveryMessageOfTheSourceIsTranslatedAndNoneIsStale) {
  ScratchFolder scratch("ko-po");
  const std::string pot = scratch / "tarvelin.pot";
  RunShell("'" + kSource + "/tools/extract_messages.sh' '" + pot + "'");
  const std::string po = kSource + "/po/ko.po";
  // msgen gives an untranslated message its id; msgfmt leaves out the untranslated and the
  // fuzzy (--use-fuzzy keeps these).
  const std::set<std::string> source = IdsOf(scratch, pot, "msgen \"$1\" | msgfmt -o - -");
  const std::set<std::string> translated = IdsOf(scratch, po, "msgfmt -o - \"$1\"");
  const std::set<std::string> kept = IdsOf(scratch, po, "msgen \"$1\" | msgfmt --use-fuzzy -o - -");
  ASSERT_GT(source.size(), 50u) << "the extraction found too few messages: " << pot;

  const std::string how =
      "To bring po/ko.po up to date: tools/update_translations.sh (it adds the new messages with\n"
      "an empty msgstr, marks changed ones fuzzy and removes those the source no longer has),\n"
      "then write the Korean of every empty or fuzzy entry and take off its fuzzy mark.\n";
  const std::set<std::string> missing = Without(source, translated);
  EXPECT_TRUE(missing.empty()) << "po/ko.po has no Korean for " << missing.size()
                               << " message(s) of the source:\n"
                               << Listed(missing) << how;
  const std::set<std::string> stale = Without(kept, source);
  EXPECT_TRUE(stale.empty()) << "po/ko.po keeps " << stale.size()
                             << " message(s) that the source no longer has:\n"
                             << Listed(stale) << how;
}

std::multiset<std::string> NamesIn(const std::string& text) {
  static const std::regex name(R"(\{[A-Za-z]+\})");
  std::multiset<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator();
       ++it)
    names.insert(it->str());
  return names;
}

// The catalog the program reads, as the build compiled it.
MessageCatalog BuiltCatalog() {
  std::optional<MessageCatalog> catalog = MessageCatalog::Read(ReadAll(TARVELIN_KOREAN_CATALOG));
  EXPECT_TRUE(catalog) << TARVELIN_KOREAN_CATALOG;
  return catalog.value_or(MessageCatalog{});
}

TEST(KoreanCatalog, TranslationsFillTheSameNamesAndFitEucKr) {
  const MessageCatalog catalog = BuiltCatalog();
  ASSERT_FALSE(catalog.Ids().empty());
  for (const std::string& id : catalog.Ids()) {
    const std::string* text = catalog.Find(id);
    if (text == nullptr) text = catalog.FindPlural(id, 2);
    ASSERT_NE(text, nullptr) << id;
    std::multiset<std::string> wanted = NamesIn(id), given = NamesIn(*text);
    // Each name once is enough: a translation may repeat one or, in a list, not need it twice.
    EXPECT_EQ(std::set<std::string>(wanted.begin(), wanted.end()),
              std::set<std::string>(given.begin(), given.end()))
        << id << "\n -> " << *text;
    // EUC-KR is code page 949 with both bytes of a character from 0xA1 up.
    const std::string bytes = cp949::FromUtf8(*text);
    EXPECT_EQ(cp949::ToUtf8(bytes), *text) << "not in code page 949: " << *text;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead < 0x80) continue;
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      EXPECT_TRUE(lead >= 0xA1 && trail >= 0xA1) << "not in EUC-KR: " << *text;
      ++i;
    }
  }
}

}  // namespace
