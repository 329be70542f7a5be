#pragma once
#include "platform/messages/message_language.h"

// The user's language for the program's own messages, as the platform tells it: from the locale's
// environment on Linux (message_language.h), from the display language on Windows (always UTF-8:
// the console is written as wide text, files and pipes in UTF-8); Korean on the web page, which
// is Korean throughout.
namespace messages {

MessageLanguage SystemLanguage();

}  // namespace messages
