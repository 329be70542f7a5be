#include "platform/messages/system_language.h"

namespace messages {

// The page is Korean (lang="ko") and so are its users: the program's own words on it, such as an
// upload's report, are Korean too, whatever language the browser prefers.
MessageLanguage SystemLanguage() { return MessageLanguage::koreanUtf8; }

}  // namespace messages
