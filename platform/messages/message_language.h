#pragma once
#include <functional>
#include <string>

// Which language and encoding the program's own messages take. Korean where the user's locale is
// Korean (ko_KR, in any encoding it can be written in), English everywhere else.
namespace messages {

enum class MessageLanguage {
  english,      // the ids themselves
  koreanUtf8,   // the Korean catalog as it is
  koreanCp949,  // the Korean catalog in the locale's EUC-KR (code page 949 holds it whole)
};

// The choice that GNU gettext makes for the messages category, from the environment as `variable`
// reads it ("" for one that is not set): the locale is the first set of LC_ALL, LC_MESSAGES and
// LANG; the C and POSIX locales (and none) give English, and LANGUAGE is then ignored. Otherwise
// LANGUAGE, when set, lists languages by preference ("ko:en"): its first "ko" or "ko_KR" gives
// Korean, an "en" or "C" before it English. Without LANGUAGE, a locale ko_KR gives Korean. The
// locale's encoding (".UTF-8", ".eucKR", none, which is EUC-KR for ko_KR) decides how Korean is
// written; Korean in an encoding that cannot hold it is English instead.
MessageLanguage LanguageOfEnvironment(const std::function<std::string(const char*)>& variable);

}  // namespace messages
