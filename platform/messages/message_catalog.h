#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A compiled message catalog in GNU gettext's .mo format, as msgfmt writes it: the English text of
// a message is its id, and the catalog gives its translation. Read whole into memory (our catalog
// is a few kilobytes); the file's hash table is not used.
namespace messages {

class MessageCatalog {
 public:
  // The catalog in `bytes` (either byte order); nothing when they are not a well-formed .mo file:
  // every offset and length is checked against the bytes before it is used.
  static std::optional<MessageCatalog> Read(std::string_view bytes);

  // The translation of `id`; nullptr when the catalog has none (or only an empty one).
  const std::string* Find(std::string_view id) const;
  // The translation of a message with a plural form (`one` its singular id) for the count `n`;
  // nullptr when the catalog has none.
  const std::string* FindPlural(std::string_view one, unsigned long n) const;

  // Every translation passed through `convert` (to the terminal's encoding); false, with the
  // catalog unchanged, when `convert` fails for any of them.
  template <typename Convert>
  bool ConvertEach(Convert convert);

  // The ids it translates (the singular id of a plural message), in no order.
  std::vector<std::string> Ids() const;

 private:
  struct Entry {
    std::vector<std::string> forms;  // one, or one per plural form
  };
  std::unordered_map<std::string, Entry> entries_;
  int pluralForms_ = 1;
};

template <typename Convert>
bool MessageCatalog::ConvertEach(Convert convert) {
  std::unordered_map<std::string, Entry> converted = entries_;
  for (auto& [id, entry] : converted) {
    for (std::string& form : entry.forms) {
      std::optional<std::string> text = convert(form);
      if (!text) return false;
      form = std::move(*text);
    }
  }
  entries_ = std::move(converted);
  return true;
}

}  // namespace messages
