/*
 * Keeps one catalog for the whole process and looks messages up in it, falling back to the English
 * texts given by the caller. UseSystemLanguage asks for the language first, so English reads no
 * file; otherwise the bytes are read, parsed and, for code page 949, converted before the catalog
 * is put in place. Translate and Plural return pointers into that catalog, so replacing it ends
 * the life of texts handed out earlier.
 */
#include "platform/messages/messages.h"

#include "platform/console/cp949.h"
#include "platform/files/file_read.h"
#include "platform/messages/message_language.h"
#include "platform/messages/system_language.h"

namespace messages {

namespace {

std::optional<MessageCatalog> catalog;

// A catalog is a few kilobytes; anything much larger is not ours.
constexpr size_t kMaxCatalogBytes = 1 << 20;

// Code page 949 bytes of a UTF-8 text, or nothing when it has a character that code page lacks.
std::optional<std::string> InCp949(const std::string& utf8) {
  std::string converted = cp949::FromUtf8(utf8);
  // Converting back exposes any loss: a character that does not return unchanged makes the two
  // texts differ.
  if (cp949::ToUtf8(converted) != utf8) return std::nullopt;
  return converted;
}

}  // namespace

void UseSystemLanguage(const std::string& localeFolder) {
  const MessageLanguage language = SystemLanguage();
  if (language == MessageLanguage::english || localeFolder.empty()) return;
  const files::FileBytes read =
      files::ReadRegularFile(localeFolder + "/ko/LC_MESSAGES/tarvelin.mo", kMaxCatalogBytes);
  if (!read.outcome.ok()) return;
  std::optional<MessageCatalog> korean = MessageCatalog::Read(read.bytes);
  if (korean && language == MessageLanguage::koreanCp949 && !korean->ConvertEach(InCp949)) return;
  // Bytes that Read rejects leave `korean` empty, so this move leaves no catalog and the ids are
  // shown; the returns above keep `catalog` as it was.
  catalog = std::move(korean);
}

void UseCatalog(std::optional<MessageCatalog> given) { catalog = std::move(given); }

const char* Translate(const char* id) {
  if (!catalog) return id;
  const std::string* text = catalog->Find(id);
  return text ? text->c_str() : id;
}

const char* Plural(const char* one, const char* many, unsigned long n) {
  const std::string* text = catalog ? catalog->FindPlural(one, n) : nullptr;
  if (text) return text->c_str();
  return n == 1 ? one : many;
}

std::string Fill(std::string_view format,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string text;
  while (!format.empty()) {
    const size_t open = format.find('{');
    text += format.substr(0, open);
    if (open == std::string_view::npos) break;
    format.remove_prefix(open);
    const size_t close = format.find('}');
    bool filled = false;
    for (const auto& [name, value] : values) {
      // For "{file}", `close` is 5 and the name has 4 characters, so 5 == 4 + 1; with no '}' left,
      // `close` is npos and matches no name.
      if (close == name.size() + 1 && format.substr(1, name.size()) == name) {
        text += value;
        filled = true;
        break;
      }
    }
    // An unmatched brace gives up only itself, so in "{a {file}" the later placeholder is still
    // found. Values go straight to `text` and are not searched for braces.
    const size_t taken = filled ? close + 1 : 1;
    if (!filled) text += '{';
    format.remove_prefix(taken);
  }
  return text;
}

}  // namespace messages
