#include <windows.h>

#include "platform/messages/system_language.h"

namespace messages {

MessageLanguage SystemLanguage() {
  // The user's display language, as Windows shows its own menus; its primary language is the low
  // ten bits.
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_KOREAN ? MessageLanguage::koreanUtf8
                                                                  : MessageLanguage::english;
}

}  // namespace messages
