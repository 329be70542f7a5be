/*
 * Parses the text in one forward pass, its helpers sharing the position, line number and result.
 * The first character of a field picks the quoted or the plain reader. Either one stops at the
 * separator, line break or end of text without consuming it, and the row loop decides from it
 * whether another field follows. The first fault ends the parse and drops the unfinished row.
 */
#include "exchange/csv_reader.h"

#include <algorithm>

#include "exchange/utf8_check.h"
#include "platform/messages/messages.h"

namespace {

class CsvParser {
 public:
  CsvParser(std::string_view text, char separator) : text_(text), separator_(separator) {
    ends_ = std::string(1, separator) + "\r\n";
    plainEnds_ = ends_ + '"';
  }

  CsvReadResult ReadAll() {
    while (pos_ < text_.size()) {
      if (TakeLineBreak()) continue;  // a blank line holds no row
      CsvRow row{line_, {}};
      // Runs once more after a trailing separator, so "a," gives two fields, the second empty.
      do {
        std::string field;
        if (!(Take('"') ? ReadQuotedField(field) : ReadPlainField(field)))
          return std::move(result_);
        row.fields.push_back(std::move(field));
      } while (Take(separator_));
      TakeLineBreak();  // or the text ends here
      result_.rows.push_back(std::move(row));
    }
    return std::move(result_);
  }

 private:
  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool TakeLineBreak() {
    if (Take('\r')) {
      Take('\n');
    } else if (!Take('\n')) {
      return false;
    }
    ++line_;
    return true;
  }

  bool AtFieldEnd() const {
    return pos_ >= text_.size() || ends_.find(text_[pos_]) != std::string::npos;
  }

  bool ReadPlainField(std::string& field) {
    const size_t end = std::min(text_.find_first_of(plainEnds_, pos_), text_.size());
    field.assign(text_.substr(pos_, end - pos_));
    pos_ = end;
    if (!AtFieldEnd()) return Fail(line_, _("a quote inside a field that does not begin with one"));
    return true;
  }

  // The opening quote is taken; a doubled quote inside stands for one quote.
  bool ReadQuotedField(std::string& field) {
    const int opened = line_;
    for (;;) {
      const size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos)
        return Fail(opened, _("a field in quotes is never closed"));
      const std::string_view part = text_.substr(pos_, quote - pos_);
      // Breaks inside quotes bypass TakeLineBreak, so they are counted here to keep later line
      // numbers right.
      line_ += LineBreaksIn(part);
      field += part;
      pos_ = quote + 1;
      // A second quote right after the first continues the field: "a""b" adds a, then a quote,
      // then b.
      if (!Take('"')) break;
      field += '"';
    }
    if (!AtFieldEnd()) return Fail(line_, _("text after the closing quote of a field"));
    return true;
  }

  bool Fail(int line, const char* message) {
    result_.error = ImportError{line, message};
    return false;
  }

  std::string_view text_;
  char separator_;
  std::string ends_;       // what ends a field: the separator or a line break
  std::string plainEnds_;  // and a quote, which a field not in quotes may not hold
  size_t pos_ = 0;
  int line_ = 1;
  CsvReadResult result_;
};

}  // namespace

CsvReadResult ReadCsv(std::string_view text, char separator) {
  return CsvParser(text, separator).ReadAll();
}
