/*
 * Checks what keyboard reads return and what they leave on screen, then the bound of the input
 * queue. Most tests queue keys or mouse records in a fake presenter and call a read on a small
 * console host, which fetches one record at each wait. Characters of a finished line stay behind
 * for later reads, so a test that types again must first read or drop the rest. The last test
 * works on the queue alone, through a type whose waiting throws.
 */
#include "platform/console/typed_input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "tests/platform/console/fake_presenter.h"

namespace {

using console::ConsoleHost;
using console::InputRecord;
using testing_support::FakePresenter;
using testing_support::Row;

// ---- Keyboard reads -------------------------------------------------------------------------

struct HostWithKeys : ::testing::Test {
  ConsoleHost host{20, 5};
  FakePresenter presenter;
  void SetUp() override { host.AttachPresenter(&presenter); }
};

TEST_F(HostWithKeys, LineInputEchoesInTheCurrentAttribute) {
  host.SetCursorPosition(3, 1);
  host.SetAttribute(10);
  host.EnableMouseMode();
  // A click and a focus change stand ahead of the keys: the line read has to pass over both and
  // still return 'a' first.
  presenter.pending.push_back(InputRecord::Mouse(1, 1, InputRecord::kLeftButton, 0));
  presenter.pending.push_back(InputRecord::Focus());
  presenter.Type("ab\n");
  EXPECT_EQ(host.ReadChar(), 'a');
  EXPECT_FALSE(host.MouseMode());
  // One character has been read, yet the row shows both: the line is taken in whole, up to Enter,
  // before its first character is handed out.
  EXPECT_EQ(Row(host, 1), "   ab");
  EXPECT_EQ(host.CellAt(3, 1).attr, 10);
  EXPECT_EQ(host.CursorY(), 2);  // Enter moved the cursor to the next row
  EXPECT_EQ(host.CursorX(), 0);
  EXPECT_EQ(host.ReadChar(), 'b');
  EXPECT_EQ(host.ReadChar(), '\n');
}

TEST_F(HostWithKeys, BackspaceTakesBackAWholeSyllable) {
  // The syllable is two bytes in the code page. The first Backspace must take both and the second
  // the x; taking a byte at a time would leave the x standing.
  presenter.Type("x가\b\b나\n");
  EXPECT_EQ(host.ReadLine(), cp949::FromUtf8("나"));
  EXPECT_EQ(Row(host, 0), "나");
  presenter.Type("\b\bz\n");  // nothing to take back: Backspace does nothing
  EXPECT_EQ(host.ReadLine(), "z");
}

TEST_F(HostWithKeys, TypedCharactersOutsideTheCodePageBecomeQuestionMarks) {
  presenter.Type("a😀é\n");
  EXPECT_EQ(host.ReadLine(), "a??");
}

TEST_F(HostWithKeys, NumbersAreReadAsPercentD) {
  struct Case {
    std::string typed;
    int value;
    std::string rest;
  } cases[] = {
      {"  42\n", 42, "\n"},    {"\n\n  7x\n", 7, "x\n"}, {"-3\n", -3, "\n"},
      {"+12 5\n", 12, " 5\n"}, {"abc\n", 0, "abc\n"},    {"99999999999\n", 2147483647, "\n"},
  };
  // Blanks and line ends before a number are skipped, and reading stops at the first character
  // that cannot belong to it: "7x" gives 7 and leaves the x. "abc" gives 0 and loses nothing, and
  // a number too large for an int gives the largest int.
  for (const Case& c : cases) {
    presenter.Type(c.typed);
    EXPECT_EQ(host.ReadNumber(), c.value) << c.typed;
    std::string rest;
    // Reads through the newline, which also empties the line for the next case.
    for (char ch = 0; ch != '\n';) rest += (ch = static_cast<char>(host.ReadChar()));
    EXPECT_EQ(rest, c.rest) << c.typed;
  }
}

TEST_F(HostWithKeys, DroppingTypedInputEmptiesLineAndQueue) {
  presenter.Type("123\n");
  EXPECT_EQ(host.ReadChar(), '1');
  // Now "23" and the newline wait as characters of the line, and q as a record in the queue; the
  // drop has to clear both places.
  host.PushInput(InputRecord::Key(true, U'q', 0));
  host.DropTypedInput();
  EXPECT_EQ(host.QueuedRecords(), 0u);
  presenter.Type("9\n");
  EXPECT_EQ(host.ReadChar(), '9');
}

TEST_F(HostWithKeys, KeyWithoutEchoGivesCodePageBytes) {
  host.SetCursorPosition(0, 0);
  presenter.Type("가");
  presenter.Key(U'\r', InputRecord::kEnter);
  const std::string ga = cp949::FromUtf8("가");
  // One typed syllable answers two reads, lead byte first. The cast matters because `ReadKey`
  // gives 0xB0 as a positive number, while a plain char may be negative.
  EXPECT_EQ(host.ReadKey(), static_cast<uint8_t>(ga[0]));
  EXPECT_EQ(host.ReadKey(), static_cast<uint8_t>(ga[1]));
  EXPECT_EQ(host.ReadKey(), '\r');
  EXPECT_EQ(Row(host, 0), "");
}

TEST_F(HostWithKeys, RecordsOfEveryKindAreReadOneAtATime) {
  presenter.pending.push_back(InputRecord::Mouse(4, 2, 0, InputRecord::kMoved));
  presenter.Key(U'a', 0);
  const InputRecord mouse = host.ReadRecord();
  EXPECT_EQ(mouse.kind, InputRecord::Kind::Mouse);
  EXPECT_EQ(mouse.x, 4);
  // `Key` queues a press and a release, and a record read returns both where the character reads
  // above give one character.
  EXPECT_TRUE(host.ReadRecord().keyDown);
  EXPECT_FALSE(host.ReadRecord().keyDown);
}

}  // namespace

namespace {

// Typed input alone, with no screen to echo onto and no presenter to wait on.
struct InputAlone : console::TypedInput {
  // Throwing turns a read on an empty queue into a test failure instead of an endless wait.
  void AwaitRecords() override { throw std::runtime_error("a read waited with nothing queued"); }
  void FinishPendingWrite() override {}
  int EchoPosition() const override { return 0; }
  void Echo(std::string_view) override {}
  void EchoErase(size_t) override {}
  void EchoLineEnd() override {}
};

}  // namespace

// A flood of keys (a key held down, junk from a terminal) keeps the queue bounded; the newest
// records stay, so a click after the flood still comes through.
TEST(InputQueue, AFloodKeepsTheNewestRecordsUpToTheBound) {
  InputAlone input;
  for (int i = 0; i < 100000; ++i) input.PushInput(InputRecord::Key(true, 'x', 'X'));
  // The queue is already full here, so the click can only get in if the oldest key makes room.
  input.PushInput(InputRecord::Mouse(4, 2, InputRecord::kLeftButton, 0));
  EXPECT_EQ(input.QueuedRecords(), ConsoleHost::kMaxQueuedRecords);
  InputRecord last;
  while (input.QueuedRecords() > 0) last = input.ReadRecord();
  EXPECT_EQ(last.kind, InputRecord::Kind::Mouse);
  EXPECT_EQ(last.x, 4);
}
