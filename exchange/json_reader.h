#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_error.h"

// A JSON reader (RFC 8259) for the shape that records are exported in: one array of flat objects
// whose values are texts or numbers, in text decoded to UTF-8 first (text_decoding.h). Anything
// else is refused with the line where it stands, a value of another kind with its key.

struct JsonMember {
  std::string key;
  std::string value;  // text with its escapes decoded, or a number as it is written
};

struct JsonObject {
  int line;  // where its opening brace stands
  std::vector<JsonMember> members;
};

struct JsonReadResult {
  std::vector<JsonObject> objects;
  std::optional<ImportError> error;  // when set, `objects` holds the objects before the fault
};

JsonReadResult ReadJsonRecords(std::string_view text);
