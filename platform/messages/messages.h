#pragma once
// The program's own messages in the user's language: --help, the command line's errors, the
// reports of --list, --export and --import, and what is said on standard error. The English text
// in the source is the message's id, marked as xgettext finds it (tools/extract_messages.sh):
//
//   _("cannot read {file}")                           translated where it is used
//   N_("commas")                                      marked only: translated later with _()
//   messages::Plural("{count} record", "{count} records", n)
//
// and {name} in a text is filled in by Fill, so that a translation may put it where its own word
// order wants it. Until UseSystemLanguage is called every message is its English id: the tests and
// the tools that link the program's libraries read English whatever the machine's locale.
//
// Texts that other programs read (the CSV and JSON field names, the headless transcript) and the
// screens' own Korean are not messages: they never change with the language.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/messages/message_catalog.h"

namespace messages {

// Takes the catalog of the user's language (message_language.h on Linux, the display language on
// Windows) from `localeFolder` (ko/LC_MESSAGES/tarvelin.mo in it: paths::InstalledLocaleFolder());
// English when there is none, when it cannot be read, or when the locale's encoding cannot show it.
void UseSystemLanguage(const std::string& localeFolder);
// Uses `catalog` from now on (none: English), for tests of the messages themselves.
void UseCatalog(std::optional<MessageCatalog> catalog);

// The translation of `id`, or `id` itself. The text lives until the catalog is changed (which the
// program does once, at start).
const char* Translate(const char* id);
// The translation of a message that has a plural form, for the count `n`.
const char* Plural(const char* one, const char* many, unsigned long n);

// `format` with every {name} of `values` replaced by its value; other braces stay as they are.
std::string Fill(std::string_view format,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace messages

#define _(id) ::messages::Translate(id)
#define N_(id) id
