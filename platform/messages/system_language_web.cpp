#include "platform/messages/system_language.h"

namespace messages {

MessageLanguage SystemLanguage() { return MessageLanguage::english; }

}  // namespace messages
