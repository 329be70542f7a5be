#include "platform/terminal/input_parser.h"

#include <algorithm>
#include <array>

namespace terminal {

using console::InputRecord;

namespace {

// Windows virtual-key codes for the keys that carry no character.
constexpr uint16_t kVkPageUp = 0x21, kVkPageDown = 0x22, kVkEnd = 0x23, kVkHome = 0x24;
constexpr uint16_t kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
constexpr uint16_t kVkInsert = 0x2D, kVkDelete = 0x2E, kVkF1 = 0x70;

// A sequence longer than this without its final byte is line noise, not a terminal's report.
constexpr size_t kMaxSequence = 256;

constexpr char kEsc = 0x1B;

// The kitty keyboard protocol's code for the keypad's Enter (its other keys without a character
// lie in the private use area, and are not read).
constexpr int kKittyKeypadEnter = 57414;

// Key code of a printable character: letters and digits as the console's virtual keys, others 0.
uint16_t KeyCodeOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<uint16_t>(c);
  return 0;
}

TerminalEvent KeyEvent(char32_t character, uint16_t keyCode) {
  TerminalEvent e;
  AppendKeyPress(e.records, character, keyCode);
  return e;
}

TerminalEvent RecordEvent(const InputRecord& record) {
  TerminalEvent e;
  e.records.push_back(record);
  return e;
}

TerminalEvent ReplyEvent(TerminalEvent::Kind kind, std::vector<int> params) {
  TerminalEvent e;
  e.kind = kind;
  e.params = std::move(params);
  return e;
}

// Length of the UTF-8 sequence that starts with `lead`; 0 for a byte that cannot start one.
size_t Utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes a complete sequence of `length` bytes; 0 when it is malformed.
char32_t DecodeUtf8(std::string_view s, size_t length) {
  auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  char32_t c = length == 2 ? (b(0) & 0x1F) : length == 3 ? (b(0) & 0x0F) : (b(0) & 0x07);
  for (size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i) & 0x3F);
  }
  static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return c;
}

// Inside a bracketed paste, terminals send text, tabs and line breaks (and the paste's end); any
// other control byte comes from the user's keys. (ESC stays pasted text: a pasted sequence must
// never act as a click.)
bool EndsPaste(uint8_t b) { return b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != kEsc; }

// A character the host may take as typed text: no control characters of either set.
bool IsTypeable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

uint16_t TildeKey(int code) {
  switch (code) {
    case 1:
    case 7: return kVkHome;
    case 2: return kVkInsert;
    case 3: return kVkDelete;
    case 4:
    case 8: return kVkEnd;
    case 5: return kVkPageUp;
    case 6: return kVkPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<uint16_t>(kVkF1 + code - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<uint16_t>(kVkF1 + 5 + code - 17);
    case 23:
    case 24: return static_cast<uint16_t>(kVkF1 + 10 + code - 23);
    default: return 0;
  }
}

// Final bytes shared by CSI and SS3 sequences of the cursor keys, Home, End and F1 to F4.
uint16_t LetterKey(char final) {
  switch (final) {
    case 'A': return kVkUp;
    case 'B': return kVkDown;
    case 'C': return kVkRight;
    case 'D': return kVkLeft;
    case 'H': return kVkHome;
    case 'F': return kVkEnd;
    case 'P': return kVkF1;
    case 'Q': return kVkF1 + 1;
    case 'S': return kVkF1 + 3;
    default: return 0;
  }
}

}  // namespace

void AppendKeyPress(std::vector<InputRecord>& records, char32_t character, uint16_t keyCode) {
  records.push_back(InputRecord::Key(true, character, keyCode));
  records.push_back(InputRecord::Key(false, character, keyCode));
}

std::vector<TerminalEvent> InputParser::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::vector<TerminalEvent> out;
  std::string_view in = pending_;
  size_t pos = 0;
  while (pos < in.size()) {
    size_t start = pos;
    if (ParseOne(in, pos, out) == Step::NeedMore) {
      pos = start;
      break;
    }
  }
  pending_.erase(0, pos);
  return out;
}

std::chrono::milliseconds InputParser::Patience() const {
  if (!pending_.empty() && pending_ != std::string(1, kEsc)) return kSequenceWait;
  return Pending() ? kLoneEscapeWait : std::chrono::milliseconds(0);
}

std::vector<TerminalEvent> InputParser::Expire() {
  std::vector<TerminalEvent> out;
  // A terminal sends a paste in one burst: once it goes quiet, a paste whose end never came is
  // over, and what follows (clicks, keys) is read as the user's again.
  pasting_ = false;
  pastedCr_ = false;
  // ESC with nothing after it in time is the Escape key. Anything else held back is the part of a
  // sequence or character whose rest never came: typed, it would land in the user's answer.
  if (pending_.size() == 1 && pending_[0] == kEsc)
    out.push_back(KeyEvent(InputRecord::kEscape, InputRecord::kEscape));
  pending_.clear();
  return out;
}

InputParser::Step InputParser::ParseOne(std::string_view in, size_t& pos,
                                        std::vector<TerminalEvent>& out) {
  if (pasting_) return ParsePasted(in, pos, out);
  const uint8_t b = static_cast<uint8_t>(in[pos]);
  if (b == kEsc) return ParseEscape(in, pos, out);
  if (b < 0x80) {
    ++pos;
    AsciiKey(b, out);
    return Step::Done;
  }
  return ParseCharacter(in, pos, out);
}

InputParser::Step InputParser::ParsePasted(std::string_view in, size_t& pos,
                                           std::vector<TerminalEvent>& out) {
  if (in[pos] == kEsc) {
    static constexpr std::string_view kPasteEnd = "\x1B[201~";
    std::string_view rest = in.substr(pos);
    if (rest.size() < kPasteEnd.size() && kPasteEnd.starts_with(rest)) return Step::NeedMore;
    if (rest.starts_with(kPasteEnd)) {
      pasting_ = false;
      pos += kPasteEnd.size();
      return Step::Done;
    }
  }
  if (EndsPaste(static_cast<uint8_t>(in[pos]))) {
    // Terminals paste no such byte: the paste's end was lost, and this is the user's own key
    // (Ctrl+C, Ctrl+Z), read as such.
    pasting_ = false;
    pastedCr_ = false;
    return ParseOne(in, pos, out);
  }
  size_t length = Utf8Length(static_cast<uint8_t>(in[pos]));
  if (length > 1 && pos + length > in.size()) return Step::NeedMore;
  PastedByte(in, pos, out);
  return Step::Done;
}

void InputParser::AsciiKey(uint8_t b, std::vector<TerminalEvent>& out) {
  switch (b) {
    case 0x03: out.push_back(ReplyEvent(TerminalEvent::Kind::Interrupt, {})); break;
    case 0x1A: out.push_back(ReplyEvent(TerminalEvent::Kind::Suspend, {})); break;
    case '\r':
    case '\n': out.push_back(KeyEvent('\r', InputRecord::kEnter)); break;
    case 0x08:
    case 0x7F: out.push_back(KeyEvent(InputRecord::kBackspace, InputRecord::kBackspace)); break;
    case '\t': out.push_back(KeyEvent('\t', InputRecord::kTab)); break;
    default:
      // Other control keys (Ctrl+letter) carry nothing the console screens read.
      if (b >= 0x20) out.push_back(KeyEvent(b, KeyCodeOf(b)));
      break;
  }
}

InputParser::Step InputParser::ParseCharacter(std::string_view in, size_t& pos,
                                              std::vector<TerminalEvent>& out) {
  const size_t length = Utf8Length(static_cast<uint8_t>(in[pos]));
  if (length == 0) {  // a stray continuation byte or an invalid lead: dropped
    ++pos;
    return Step::Done;
  }
  if (pos + length > in.size()) {
    // Wait for the rest of the character, unless what came already cannot belong to it.
    for (size_t i = pos + 1; i < in.size(); ++i)
      if ((static_cast<uint8_t>(in[i]) & 0xC0) != 0x80) {
        pos = i;
        return Step::Done;
      }
    return Step::NeedMore;
  }
  char32_t c = DecodeUtf8(in.substr(pos, length), length);
  if (c == 0) {
    ++pos;
    return Step::Done;
  }
  pos += length;
  if (IsTypeable(c)) out.push_back(KeyEvent(c, 0));
  return Step::Done;
}

void InputParser::PastedByte(std::string_view in, size_t& pos, std::vector<TerminalEvent>& out) {
  const uint8_t b = static_cast<uint8_t>(in[pos]);
  if (b < 0x80) {
    ++pos;
    const bool afterCr = pastedCr_;
    pastedCr_ = b == '\r';
    if (b == '\r' || (b == '\n' && !afterCr)) {
      out.push_back(KeyEvent('\r', InputRecord::kEnter));
    } else if (b == '\t') {
      out.push_back(KeyEvent('\t', InputRecord::kTab));
    } else if (b >= 0x20 && b != 0x7F) {
      out.push_back(KeyEvent(b, KeyCodeOf(b)));
    }
    return;
  }
  pastedCr_ = false;
  size_t length = Utf8Length(b);
  char32_t c = length > 1 ? DecodeUtf8(in.substr(pos, length), length) : 0;
  if (c == 0) {
    ++pos;
    return;
  }
  pos += length;
  if (IsTypeable(c)) out.push_back(KeyEvent(c, 0));
}

InputParser::Step InputParser::ParseEscape(std::string_view in, size_t& pos,
                                           std::vector<TerminalEvent>& out) {
  if (pos + 1 >= in.size()) return Step::NeedMore;
  const char next = in[pos + 1];
  switch (next) {
    case '[': return ParseCsi(in, pos, out);
    case 'O': {
      if (pos + 2 >= in.size()) return Step::NeedMore;
      uint16_t key = LetterKey(in[pos + 2]);
      if (in[pos + 2] == 'R') key = kVkF1 + 2;
      pos += 3;
      if (key) out.push_back(KeyEvent(0, key));
      return Step::Done;
    }
    case '_':
    case 'P':
    case ']':
    case 'X':
    case '^': return ParseString(in, pos, out, next);
    case kEsc:
      // ESC ESC: Alt+Escape in some terminals; one Escape key, the second ESC is read afresh.
      ++pos;
      out.push_back(KeyEvent(InputRecord::kEscape, InputRecord::kEscape));
      return Step::Done;
    default:
      // Alt+key: the console has no Alt state in its records that the screens read; the key stands.
      ++pos;
      return Step::Done;
  }
}

InputParser::Step InputParser::ParseCsi(std::string_view in, size_t& pos,
                                        std::vector<TerminalEvent>& out) {
  size_t i = pos + 2;
  char prefix = 0;
  if (i < in.size() && (in[i] == '<' || in[i] == '?' || in[i] == '>' || in[i] == '='))
    prefix = in[i++];
  std::vector<int> params;
  int value = 0;
  bool haveValue = false;
  for (; i < in.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(in[i]);
    if (c >= '0' && c <= '9') {
      if (value < 1000000) value = value * 10 + (c - '0');
      haveValue = true;
    } else if (c == ';' || c == ':') {
      params.push_back(haveValue ? value : 0);
      value = 0;
      haveValue = false;
    } else if (c >= 0x20 && c <= 0x2F) {
      // intermediate bytes: none of the sequences we read has one, so they only end up ignored
    } else if (c >= 0x40 && c <= 0x7E) {
      if (haveValue || !params.empty()) params.push_back(haveValue ? value : 0);
      pos = i + 1;
      Csi(prefix, params, static_cast<char>(c), out);
      return Step::Done;
    } else {
      // Not a sequence after all: drop what was read and go on with this byte.
      pos = i;
      return Step::Done;
    }
    if (i - pos > kMaxSequence) {
      pos = i + 1;
      return Step::Done;
    }
  }
  return Step::NeedMore;
}

InputParser::Step InputParser::ParseString(std::string_view in, size_t& pos,
                                           std::vector<TerminalEvent>& out, char introducer) {
  // Runs to ST (ESC \) or, for OSC, BEL.
  for (size_t i = pos + 2; i < in.size(); ++i) {
    size_t end = 0;
    if (in[i] == 0x07)
      end = i + 1;
    else if (in[i] == kEsc) {
      if (i + 1 >= in.size()) return Step::NeedMore;
      if (in[i + 1] != '\\') {  // a new sequence starts: this string was cut short
        pos = i;
        return Step::Done;
      }
      end = i + 2;
    }
    if (end) {
      std::string_view body = in.substr(pos + 2, i - pos - 2);
      if (introducer == '_' && !body.empty() && body[0] == 'G') {
        TerminalEvent e;
        e.kind = TerminalEvent::Kind::KittyGraphics;
        e.text = std::string(body.substr(1));
        out.push_back(std::move(e));
      }
      pos = end;
      return Step::Done;
    }
    if (i - pos > 4 * kMaxSequence) {
      pos = i + 1;
      return Step::Done;
    }
  }
  return Step::NeedMore;
}

void InputParser::Csi(char prefix, const std::vector<int>& params, char final,
                      std::vector<TerminalEvent>& out) {
  auto param = [&](size_t i, int fallback) { return i < params.size() ? params[i] : fallback; };
  if (prefix == '<') {
    if ((final == 'M' || final == 'm') && params.size() >= 3) Mouse(params, final == 'M', out);
    return;
  }
  if (prefix == '?') {
    if (final == 'c') out.push_back(ReplyEvent(TerminalEvent::Kind::DeviceAttributes, params));
    if (final == 'S') out.push_back(ReplyEvent(TerminalEvent::Kind::GraphicsAttributes, params));
    return;
  }
  if (prefix) return;  // secondary attributes and the like: nothing we asked for
  switch (final) {
    case 'R':
      if (params.size() == 2)
        out.push_back(ReplyEvent(TerminalEvent::Kind::CursorPosition, params));
      else
        out.push_back(KeyEvent(0, kVkF1 + 2));
      return;
    case 't':
      if (params.size() == 3 && params[0] == 6)
        out.push_back(ReplyEvent(TerminalEvent::Kind::CellPixels, {params[1], params[2]}));
      if (params.size() == 3 && params[0] == 4)
        out.push_back(ReplyEvent(TerminalEvent::Kind::AreaPixels, {params[1], params[2]}));
      return;
    case 'I':
    case 'O': out.push_back(RecordEvent(InputRecord::Focus())); return;
    case 'Z': out.push_back(KeyEvent('\t', InputRecord::kTab)); return;
    case 'u': CodePointKey(param(0, 0), param(1, 1), out); return;
    case '~': {
      const int code = param(0, 0);
      if (code == 27 && params.size() >= 3) {  // xterm's modifyOtherKeys: 27 ; modifiers ; code
        CodePointKey(params[2], params[1], out);
        return;
      }
      if (code == 200) pasting_ = true;
      if (uint16_t key = TildeKey(code)) out.push_back(KeyEvent(0, key));
      return;
    }
    default:
      if (uint16_t key = LetterKey(final)) out.push_back(KeyEvent(0, key));
      return;
  }
}

void InputParser::CodePointKey(int code, int modifiers, std::vector<TerminalEvent>& out) {
  const int bits = std::max(modifiers - 1, 0);  // 1 Shift, 2 Alt, 4 Ctrl
  if (bits & 4) {
    // As the raw control bytes: Ctrl+C and Ctrl+Z act, other Ctrl keys carry nothing to read.
    if (code == 'c' || code == 'C') out.push_back(ReplyEvent(TerminalEvent::Kind::Interrupt, {}));
    if (code == 'z' || code == 'Z') out.push_back(ReplyEvent(TerminalEvent::Kind::Suspend, {}));
    return;
  }
  switch (code) {
    case '\r':
    case kKittyKeypadEnter: out.push_back(KeyEvent('\r', InputRecord::kEnter)); return;
    case kEsc: out.push_back(KeyEvent(InputRecord::kEscape, InputRecord::kEscape)); return;
    case '\t': out.push_back(KeyEvent('\t', InputRecord::kTab)); return;
    case 0x08:
    case 0x7F: out.push_back(KeyEvent(InputRecord::kBackspace, InputRecord::kBackspace)); return;
    default: break;
  }
  if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
  char32_t c = static_cast<char32_t>(code);
  if ((bits & 1) && c >= 'a' && c <= 'z')
    c = c - 'a' + 'A';  // the protocol names the unshifted key
  if (IsTypeable(c) && !(c >= 0xE000 && c <= 0xF8FF)) out.push_back(KeyEvent(c, KeyCodeOf(c)));
}

void InputParser::Mouse(const std::vector<int>& params, bool press,
                        std::vector<TerminalEvent>& out) {
  const int code = params[0];
  const int x = params[1] - 1;
  const int y = params[2] - 1;
  static constexpr std::array<uint32_t, 4> kButtonBit = {InputRecord::kLeftButton, 4,
                                                         InputRecord::kRightButton, 0};
  const uint32_t bit = kButtonBit[code & 3];
  uint32_t flags = 0;
  if (code & 64) {
    if (!press) return;
    flags = InputRecord::kWheeled;
  } else if (code & 32) {
    flags = InputRecord::kMoved;
    // A drag names the button held; trust it over what we saw, in case a press came before we
    // started.
    if (bit)
      buttonsDown_ |= bit;
    else
      buttonsDown_ = 0;
  } else if (press) {
    buttonsDown_ |= bit;
  } else {
    buttonsDown_ &= ~bit;
  }
  out.push_back(RecordEvent(InputRecord::Mouse(x, y, buttonsDown_, flags)));
}

}  // namespace terminal
