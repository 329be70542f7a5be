/*
 * Picks the language from the process environment, passing "" where getenv returns null.
 */
#include <cstdlib>

#include "platform/messages/system_language.h"

namespace messages {

MessageLanguage SystemLanguage() {
  return LanguageOfEnvironment([](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
}

}  // namespace messages
