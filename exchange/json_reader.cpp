/*
 * Parses an array of flat records in one pass by recursive descent, with no going back. ReadAll
 * walks the array, ReadObject the members of one record, and ReadString and ReadNumber the texts,
 * all moving one shared position forward. The first fault stops the parse: it is stored with the
 * current line, and a false return carries it up to ReadAll. Objects completed before it stay in
 * the result.
 */
#include "exchange/json_reader.h"

#include "exchange/exchange_fields.h"
#include "platform/console/cp949.h"
#include "platform/messages/messages.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Serves one parse, as ReadAll moves the result out. Methods returning bool through Fail have set
// the error when they return false; Take, TakeDigits and IsDigit merely answer a question and set
// none.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  JsonReadResult ReadAll() {
    SkipBlanks();
    // A single object, or JSON Lines: the shape is told, not a fault at some character.
    if (Peek() == '{') {
      return Refused(
          _("a record in braces where an array of records is expected: put the records in [ ], "
            "separated by commas (a single record, or one record a line, is not read)"));
    }
    if (!Take('[')) return Refused(_("the records do not begin with '['"));
    SkipBlanks();
    if (!Take(']')) {
      // A comma commits the loop to another record, so "[{},]" is refused at the closing bracket,
      // where ReadObject expects a brace.
      do {
        SkipBlanks();
        JsonObject object;
        if (!ReadObject(object)) return Refused();
        result_.objects.push_back(std::move(object));
        SkipBlanks();
      } while (Take(','));
      if (!Take(']')) return Refused(_("expected ',' or ']' after a record"));
    }
    SkipBlanks();
    if (pos_ < text_.size()) return Refused(_("text after the closing ']'"));
    return std::move(result_);
  }

 private:
  // The end of the text reads as '\0', which matches no token, so callers need no bounds check of
  // their own.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // Blanks as JSON has them; CR LF, LF and a lone CR each end a line.
  void SkipBlanks() {
    // In CR LF the CR is passed over and the LF counts, so the pair is one line.
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return;
      if (c == '\n' || (c == '\r' && (pos_ + 1 == text_.size() || text_[pos_ + 1] != '\n')))
        ++line_;
    }
  }

  bool ReadObject(JsonObject& object) {
    object.line = line_;
    if (!Take('{')) return Fail(_("expected a record in braces"));
    SkipBlanks();
    if (Take('}')) return true;
    do {
      SkipBlanks();
      JsonMember member;
      if (!ReadString(member.key)) return false;
      SkipBlanks();
      if (!Take(':')) return Fail(_("expected ':' after a name"));
      SkipBlanks();
      if (!ReadValue(member.key, member.value)) return false;
      // Members are kept in file order, and a repeated key is kept as well; telling duplicates
      // apart is left to the caller.
      object.members.push_back(std::move(member));
      SkipBlanks();
    } while (Take(','));
    if (!Take('}')) return Fail(_("expected ',' or '}' after a value"));
    return true;
  }

  // Text or a number; anything else is named with its key.
  bool ReadValue(const std::string& key, std::string& value) {
    if (Peek() == '"') return ReadString(value);
    if (Peek() == '-' || IsDigit(Peek())) return ReadNumber(value);
    const char* kind = KindOfValue();
    return Fail(
        messages::Fill(kind ? _("the value of {name} is {kind}, neither text in quotes nor "
                                "a number")
                            : _("the value of {name} is neither text in quotes nor a number"),
                       {{"name", QuotedText(key)}, {"kind", kind ? _(kind) : ""}}));
  }

  // What the value at hand is, in English (N_()); nullptr when it is nothing JSON has.
  const char* KindOfValue() const {
    // Matched by their beginnings, as this serves just to word a refusal.
    constexpr std::pair<std::string_view, const char*> kKinds[] = {{"null", "null"},
                                                                   {"true", "true"},
                                                                   {"false", "false"},
                                                                   {"[", N_("a list")},
                                                                   {"{", N_("a record in braces")}};
    for (const auto& [start, kind] : kKinds) {
      if (text_.substr(pos_).starts_with(start)) return kind;
    }
    return nullptr;
  }

  // Checks the form of a number but keeps its spelling, so 9.50 stays "9.50" and no rounding can
  // occur.
  bool ReadNumber(std::string& value) {
    const size_t start = pos_;
    Take('-');
    // A leading zero ends the integer part. In 012 the number is 0, and ReadObject then refuses
    // the 1 for want of a comma or brace.
    if (!Take('0')) {
      if (!IsDigit(Peek())) return Fail(_("a number without digits"));
      while (IsDigit(Peek())) ++pos_;
    }
    if (Take('.') && !TakeDigits()) return Fail(_("a number without digits after its point"));
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!TakeDigits()) return Fail(_("a number without digits in its exponent"));
    }
    value.assign(text_.substr(start, pos_ - start));
    return true;
  }

  bool TakeDigits() {
    const size_t start = pos_;
    while (IsDigit(Peek())) ++pos_;
    return pos_ > start;
  }

  // Appends to `out`, so callers pass an empty string. The message about a name fits because
  // ReadValue calls this after seeing the quote.
  bool ReadString(std::string& out) {
    if (!Take('"')) return Fail(_("expected a name in quotes"));
    for (;;) {
      if (pos_ >= text_.size()) return Fail(_("text in quotes is never closed"));
      const unsigned char c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') return true;
      // This also refuses raw line breaks, which is why counting lines in SkipBlanks is enough.
      if (c < 0x20) return Fail(_("a control character inside text in quotes"));
      if (c != '\\') {
        out += static_cast<char>(c);
      } else if (!ReadEscape(out)) {
        return false;
      }
    }
  }

  bool ReadEscape(std::string& out) {
    // The two strings run in parallel: the letter at an index of the first decodes to the
    // character at that index of the second.
    constexpr std::string_view kPlain = "\"\\/bfnrt";
    constexpr std::string_view kMeaning = "\"\\/\b\f\n\r\t";
    const char e = Peek();
    // At the end of the text this steps one past it, but '\0' is no known escape, so the parse
    // fails before the position is used again.
    ++pos_;
    if (const size_t i = kPlain.find(e); i != std::string_view::npos) {
      out += kMeaning[i];
      return true;
    }
    if (e != 'u') return Fail(_("an unknown escape in text in quotes"));
    char32_t c;
    if (!ReadHex4(c)) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      char32_t low;
      if (!Take('\\') || !Take('u') || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) {
        return Fail(_("a \\u escape of half a character"));
      }
      // Joins a surrogate pair: D83D and DE00 give 10000 + F400 + 200, which is 1F600 in
      // hexadecimal.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return Fail(_("a \\u escape of half a character"));
    }
    cp949::AppendUtf8(out, c);
    return true;
  }

  bool ReadHex4(char32_t& c) {
    c = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = Peek();
      const int digit = IsDigit(h)               ? h - '0'
                        : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                        : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                 : -1;
      if (digit < 0) return Fail(_("a \\u escape without four hexadecimal digits"));
      c = c << 4 | static_cast<char32_t>(digit);
      ++pos_;
    }
    return true;
  }

  bool Fail(std::string message) {
    result_.error = ImportError{line_, std::move(message)};
    return false;
  }

  // Without a message the error that a reader has already set is kept.
  JsonReadResult Refused(const char* message = nullptr) {
    if (message) Fail(message);
    return std::move(result_);
  }

  // A view, so the caller's text must outlive the parse.
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  JsonReadResult result_;
};

}  // namespace

JsonReadResult ReadJsonRecords(std::string_view text) { return JsonParser(text).ReadAll(); }
