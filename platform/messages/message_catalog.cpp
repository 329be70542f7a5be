#include "platform/messages/message_catalog.h"

#include <cstdint>

namespace messages {

namespace {

constexpr uint32_t kMagic = 0x950412de;

class MoBytes {
 public:
  explicit MoBytes(std::string_view bytes) : bytes_(bytes) {}

  // The byte order from the magic number; false when it is neither.
  bool ReadMagic() {
    if (bytes_.size() < 28) return false;
    if (Word(0, false) == kMagic) return true;
    swapped_ = true;
    return Word(0, true) == kMagic;
  }

  std::optional<uint32_t> At(uint64_t offset) const {
    if (offset + 4 > bytes_.size()) return std::nullopt;
    return Word(static_cast<size_t>(offset), swapped_);
  }

  // The string described by the (length, offset) pair at `descriptor`.
  std::optional<std::string_view> StringAt(uint64_t descriptor) const {
    const std::optional<uint32_t> length = At(descriptor);
    const std::optional<uint32_t> offset = At(descriptor + 4);
    if (!length || !offset || uint64_t{*offset} + *length > bytes_.size()) return std::nullopt;
    return bytes_.substr(*offset, *length);
  }

 private:
  uint32_t Word(size_t at, bool swapped) const {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<uint8_t>(bytes_[at + (swapped ? 3 - i : i)]);
      word |= uint32_t{byte} << (8 * i);
    }
    return word;
  }

  std::string_view bytes_;
  bool swapped_ = false;
};

std::vector<std::string> SplitAtZeros(std::string_view text) {
  std::vector<std::string> parts;
  for (;;) {
    const size_t zero = text.find('\0');
    parts.emplace_back(text.substr(0, zero));
    if (zero == std::string_view::npos) return parts;
    text.remove_prefix(zero + 1);
  }
}

// nplurals from the header's "Plural-Forms: nplurals=N; plural=...;" line; 1 when it is missing.
int PluralFormsOf(std::string_view header) {
  const size_t at = header.find("nplurals=");
  if (at == std::string_view::npos) return 1;
  int forms = 0;
  for (size_t i = at + 9; i < header.size() && header[i] >= '0' && header[i] <= '9'; ++i)
    forms = forms * 10 + (header[i] - '0');
  return forms >= 1 && forms <= 6 ? forms : 1;
}

}  // namespace

std::optional<MessageCatalog> MessageCatalog::Read(std::string_view bytes) {
  MoBytes mo(bytes);
  if (!mo.ReadMagic()) return std::nullopt;
  const uint32_t revision = *mo.At(4);
  if ((revision >> 16) > 1) return std::nullopt;  // a major revision we do not know
  const uint32_t count = *mo.At(8);
  const uint32_t originals = *mo.At(12);
  const uint32_t translations = *mo.At(16);
  if (uint64_t{count} * 8 > bytes.size()) return std::nullopt;
  MessageCatalog catalog;
  for (uint32_t i = 0; i < count; ++i) {
    const std::optional<std::string_view> original = mo.StringAt(uint64_t{originals} + 8 * i);
    const std::optional<std::string_view> translation = mo.StringAt(uint64_t{translations} + 8 * i);
    if (!original || !translation) return std::nullopt;
    if (original->empty()) {
      catalog.pluralForms_ = PluralFormsOf(*translation);
      continue;
    }
    // Messages with a context ("context\4id") are not used by this program.
    if (original->find('\4') != std::string_view::npos) continue;
    std::vector<std::string> ids = SplitAtZeros(*original);
    catalog.entries_[ids.front()] = Entry{SplitAtZeros(*translation)};
  }
  return catalog;
}

const std::string* MessageCatalog::Find(std::string_view id) const {
  const auto it = entries_.find(std::string(id));
  if (it == entries_.end() || it->second.forms.front().empty()) return nullptr;
  return &it->second.forms.front();
}

const std::string* MessageCatalog::FindPlural(std::string_view one, unsigned long n) const {
  const auto it = entries_.find(std::string(one));
  if (it == entries_.end()) return nullptr;
  // The rule of the languages we ship: one form (Korean), or one for 1 and one for the rest. A
  // catalog of more forms than that takes its first two.
  const size_t form = pluralForms_ == 1 || n == 1 ? 0 : 1;
  const std::vector<std::string>& forms = it->second.forms;
  if (form >= forms.size() || forms[form].empty()) return nullptr;
  return &forms[form];
}

std::vector<std::string> MessageCatalog::Ids() const {
  std::vector<std::string> ids;
  for (const auto& [id, entry] : entries_) ids.push_back(id);
  return ids;
}

}  // namespace messages
