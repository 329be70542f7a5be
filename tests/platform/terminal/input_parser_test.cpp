#include "platform/terminal/input_parser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using console::InputRecord;
using terminal::InputParser;
using terminal::TerminalEvent;

// One line per event, compact enough to write the expectations by hand:
//   K c/code   a key press (the down record; its up record is checked to match)
//   M x,y b f  a mouse record: cell, button bits, flags
//   F          a focus record
//   and the answers to queries by name.
std::string Describe(const std::vector<TerminalEvent>& events) {
  std::string s;
  auto add = [&](const std::string& part) { s += (s.empty() ? "" : " | ") + part; };
  auto list = [](const std::vector<int>& p) {
    std::string r;
    for (size_t i = 0; i < p.size(); ++i) {
      if (i) r += ',';
      r += std::to_string(p[i]);
    }
    return r;
  };
  for (const TerminalEvent& e : events) {
    switch (e.kind) {
      case TerminalEvent::Kind::Records:
        for (size_t i = 0; i < e.records.size(); ++i) {
          const InputRecord& r = e.records[i];
          if (r.kind == InputRecord::Kind::Key) {
            // A key press is a down record followed by the same key going up.
            EXPECT_TRUE(r.keyDown);
            EXPECT_TRUE(i + 1 < e.records.size() && !e.records[i + 1].keyDown &&
                        e.records[i + 1].character == r.character &&
                        e.records[i + 1].keyCode == r.keyCode);
            ++i;
            add("K " + std::to_string(static_cast<uint32_t>(r.character)) + "/" +
                std::to_string(r.keyCode));
          } else if (r.kind == InputRecord::Kind::Mouse) {
            add("M " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                std::to_string(r.buttons) + " " + std::to_string(r.flags));
          } else {
            add("F");
          }
        }
        break;
      case TerminalEvent::Kind::Interrupt: add("INT"); break;
      case TerminalEvent::Kind::Suspend: add("STOP"); break;
      case TerminalEvent::Kind::CursorPosition: add("CPR " + list(e.params)); break;
      case TerminalEvent::Kind::DeviceAttributes: add("DA " + list(e.params)); break;
      case TerminalEvent::Kind::CellPixels: add("CELL " + list(e.params)); break;
      case TerminalEvent::Kind::AreaPixels: add("AREA " + list(e.params)); break;
      case TerminalEvent::Kind::GraphicsAttributes: add("GFX " + list(e.params)); break;
      case TerminalEvent::Kind::KittyGraphics: add("KITTY " + e.text); break;
    }
  }
  return s;
}

struct Case {
  const char* name;
  std::string bytes;
  std::string expected;
};

const Case kCases[] = {
    {"letter", "a", "K 97/65"},
    {"digit", "1", "K 49/49"},
    {"space", " ", "K 32/32"},
    {"punctuation", "-", "K 45/0"},
    {"enter", "\r", "K 13/13"},
    {"ctrl j is enter too", "\n", "K 13/13"},
    {"backspace del", "\x7F", "K 8/8"},
    {"backspace ctrl h", "\x08", "K 8/8"},
    {"tab", "\t", "K 9/9"},
    {"ctrl c", "\x03", "INT"},
    {"ctrl z", "\x1A", "STOP"},
    {"other control keys give nothing", "\x01\x02\x1C", ""},
    {"hangul from an input method", "가", "K 44032/0"},
    {"several keys", "y\r", "K 121/89 | K 13/13"},
    {"malformed utf-8 dropped",
     "\xC3\x28"
     "a",
     "K 40/0 | K 97/65"},
    {"c1 control as utf-8 dropped",
     "\xC2\x9B"
     "x",
     "K 120/88"},
    {"arrow", "\x1B[A", "K 0/38"},
    {"ss3 arrow", "\x1BOD", "K 0/37"},
    {"delete", "\x1B[3~", "K 0/46"},
    {"f5", "\x1B[15~", "K 0/116"},
    {"alt letter keeps the letter", "\x1Bx", "K 120/88"},
    {"mouse move", "\x1B[<35;11;6M", "M 10,5 0 1"},
    {"left press and release", "\x1B[<0;3;2M\x1B[<0;3;2m", "M 2,1 1 0 | M 2,1 0 0"},
    {"drag with left held", "\x1B[<0;3;2M\x1B[<32;4;2M", "M 2,1 1 0 | M 3,1 1 1"},
    {"right press", "\x1B[<2;40;22M", "M 39,21 2 0"},
    {"middle press", "\x1B[<1;1;1M", "M 0,0 4 0"},
    {"wheel", "\x1B[<64;5;5M", "M 4,4 0 4"},
    {"ctrl modifier ignored", "\x1B[<16;5;5M", "M 4,4 1 0"},
    {"focus in and out", "\x1B[I\x1B[O", "F | F"},
    {"cursor report", "\x1B[12;3R", "CPR 12,3"},
    {"primary attributes", "\x1B[?62;4;22c", "DA 62,4,22"},
    {"cell size", "\x1B[6;20;10t", "CELL 20,10"},
    {"area size", "\x1B[4;600;900t", "AREA 600,900"},
    {"graphics attributes", "\x1B[?1;0;256S", "GFX 1,0,256"},
    {"kitty answer", "\x1B_Gi=31;OK\x1B\\", "KITTY i=31;OK"},
    {"osc answer ignored", "\x1B]11;rgb:0000/0000/0000\x07z", "K 122/90"},
    {"paste with controls", "\x1B[200~a\x1B[31mb\r\nc\x1B[201~",
     "K 97/65 | K 91/0 | K 51/51 | K 49/49 | K 109/77 | K 98/66 | K 13/13 | K 99/67"},
    {"unknown csi ignored", "\x1B[99xq", "K 113/81"},
    {"keys as code points (kitty keyboard protocol)",
     "\x1B[13u\x1B[27u\x1B[32u\x1B[97u\x1B[97;2u\x1B[44032u\x1B[57414u\x1B[127u\x1B[57399u",
     "K 13/13 | K 27/27 | K 32/32 | K 97/65 | K 65/65 | K 44032/0 | K 13/13 | K 8/8"},
    {"ctrl keys as code points", "\x1B[99;5u\x1B[122;5u\x1B[120;5u\x1B[27;5;99~\x1B[27;2;13~",
     "INT | STOP | INT | K 13/13"},
    {"mouse beyond 16 bits never wraps onto a cell", "\x1B[<0;65547;6M\x1B[<0;32769;70000m",
     "M 32767,5 1 0 | M 32767,32767 0 0"},
};

TEST(InputParserTest, BytesBecomeRecordsAndReplies) {
  for (const Case& c : kCases) {
    InputParser parser;
    auto events = parser.Feed(c.bytes);
    auto rest = parser.Expire();
    events.insert(events.end(), rest.begin(), rest.end());
    EXPECT_EQ(Describe(events), c.expected) << c.name;
  }
}

TEST(InputParserTest, SequencesSplitAnywhereGiveTheSameEvents) {
  for (const Case& c : kCases) {
    InputParser parser;
    std::vector<TerminalEvent> events;
    for (char b : c.bytes) {
      auto part = parser.Feed(std::string(1, b));
      events.insert(events.end(), part.begin(), part.end());
    }
    EXPECT_EQ(Describe(events), c.expected) << c.name;
    EXPECT_FALSE(parser.Pending()) << c.name;
  }
}

TEST(InputParserTest, LoneEscapeWaitsUntilExpired) {
  InputParser parser;
  EXPECT_EQ(Describe(parser.Feed("\x1B")), "");
  EXPECT_TRUE(parser.Pending());
  EXPECT_EQ(Describe(parser.Expire()), "K 27/27");
  EXPECT_FALSE(parser.Pending());
  // A half Hangul syllable waits for its other bytes, then is whole.
  EXPECT_EQ(Describe(parser.Feed("\xEA\xB0")), "");
  EXPECT_EQ(Describe(parser.Feed("\x80")), "K 44032/0");
}

// A paste whose end never comes: Ctrl+C still interrupts, and once the terminal goes quiet the
// paste is over, so later clicks are clicks again. Inside a paste, a sequence is only text.
TEST(InputParserTest, AnUnendedPasteSwallowsNeitherCtrlCNorLaterClicks) {
  InputParser parser;
  EXPECT_EQ(Describe(parser.Feed("\x1B[200~a\x03\x1B[<0;5;6M")), "K 97/65 | INT | M 4,5 1 0");
  EXPECT_FALSE(parser.Pending());

  InputParser quiet;
  EXPECT_EQ(Describe(quiet.Feed("\x1B[200~a\x1B[<0;5;6M")),
            "K 97/65 | K 91/0 | K 60/0 | K 48/48 | K 59/0 | K 53/53 | K 59/0 | K 54/54 | K 77/77");
  EXPECT_TRUE(quiet.Pending());
  EXPECT_EQ(Describe(quiet.Expire()), "");
  EXPECT_FALSE(quiet.Pending());
  EXPECT_EQ(Describe(quiet.Feed("\x1B[<0;5;6M")), "M 4,5 1 0");
}

// Over a slow link a report arrives in pieces. Only a lone ESC is decided by time; a sequence once
// begun (or a character of several bytes) waits long for the rest, and one that never ends is
// dropped, never typed.
TEST(InputParserTest, ABegunSequenceWaitsLongAndIsNeverTyped) {
  using std::chrono::milliseconds;
  InputParser parser;
  EXPECT_EQ(parser.Patience(), milliseconds(0));
  EXPECT_EQ(Describe(parser.Feed("\x1B")), "");
  EXPECT_EQ(parser.Patience(), terminal::kLoneEscapeWait);
  EXPECT_EQ(Describe(parser.Feed("[<35;4")), "");
  EXPECT_GE(parser.Patience(), milliseconds(2000));
  EXPECT_EQ(Describe(parser.Feed("5;12M")), "M 44,11 0 1");
  EXPECT_EQ(parser.Patience(), milliseconds(0));

  for (const std::string begun :
       {"\x1B[<35;4", "\x1B[", "\x1BO", "\x1B_Gi=31", "\x1B[200", "\xEA\xB0"}) {
    EXPECT_EQ(Describe(parser.Feed(begun)), "") << begun;
    EXPECT_EQ(parser.Patience(), terminal::kSequenceWait) << begun;
    EXPECT_EQ(Describe(parser.Expire()), "") << begun;
    EXPECT_FALSE(parser.Pending()) << begun;
    EXPECT_EQ(Describe(parser.Feed("x")), "K 120/88") << begun;
  }
  // A paste that is open waits only as a lone ESC does.
  EXPECT_EQ(Describe(parser.Feed("\x1B[200~a")), "K 97/65");
  EXPECT_EQ(parser.Patience(), terminal::kLoneEscapeWait);
}

TEST(InputParserTest, LineNoiseNeverHangsTheParser) {
  InputParser parser;
  std::string noise = "\x1B[" + std::string(5000, '1');
  parser.Feed(noise);
  EXPECT_EQ(Describe(parser.Feed("q")), "K 113/81");
}

}  // namespace
