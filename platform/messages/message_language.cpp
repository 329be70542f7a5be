#include "platform/messages/message_language.h"

#include <cctype>
#include <string_view>

namespace messages {

namespace {

// "ko_KR" alone, or with an encoding (".UTF-8") or a modifier ("@...").
bool IsKoreanLocale(std::string_view name) {
  if (!name.starts_with("ko_KR")) return false;
  return name.size() == 5 || name[5] == '.' || name[5] == '@';
}

// The encoding of a locale name, lower case without '-' or '_' ("utf8"); "" when it names none.
std::string EncodingOf(std::string_view locale) {
  const size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return "";
  std::string encoding;
  for (const char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1)) {
    if (c != '-' && c != '_')
      encoding += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return encoding;
}

MessageLanguage KoreanIn(std::string_view locale) {
  const std::string encoding = EncodingOf(locale);
  if (encoding == "utf8") return MessageLanguage::koreanUtf8;
  if (encoding == "euckr" || encoding == "cp949" || encoding == "uhc" ||
      (encoding.empty() && IsKoreanLocale(locale)))
    return MessageLanguage::koreanCp949;
  return MessageLanguage::english;
}

// The first language of LANGUAGE that we have: Korean, or English (the ids); false when none is.
bool KoreanFirstIn(std::string_view list, bool* korean) {
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (entry == "ko" || IsKoreanLocale(entry) || entry.starts_with("ko@")) {
      *korean = true;
      return true;
    }
    if (entry == "C" || entry == "en" || entry.starts_with("en_") || entry.starts_with("en@")) {
      *korean = false;
      return true;
    }
    list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
  }
  return false;
}

}  // namespace

MessageLanguage LanguageOfEnvironment(const std::function<std::string(const char*)>& variable) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = variable(name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
    return MessageLanguage::english;
  bool korean = IsKoreanLocale(locale);
  if (const std::string list = variable("LANGUAGE"); !list.empty()) {
    if (!KoreanFirstIn(list, &korean)) korean = false;
  }
  return korean ? KoreanIn(locale) : MessageLanguage::english;
}

}  // namespace messages
