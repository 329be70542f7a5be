#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/console/input_record.h"

// The console's typed input: the queue of input records the presenters feed, and the reads the
// screens make of it, records one at a time or lines typed with echo (the console host's,
// console_host.h).
namespace console {

// The input records waiting to be read, and the reads of them. What the reads need of the console
// around them (to wait for records, to echo a typed line) it asks through the hooks below.
class TypedInput {
 public:
  // Records waiting to be read are kept up to kMaxQueuedRecords, as a console's input buffer is
  // finite: past that the oldest goes, so a flood of keys neither grows memory nor hides the
  // user's latest click.
  static constexpr size_t kMaxQueuedRecords = 4096;
  void PushInput(const InputRecord& record);
  size_t QueuedRecords() const { return queue_.size(); }

  // Mouse mode: records are read one at a time, nothing is echoed. Every read of standard input
  // (the line reads below) puts line input with echo back first.
  void EnableMouseMode() { mouseMode_ = true; }
  bool MouseMode() const { return mouseMode_; }

  // One input record of any kind (waits for one).
  InputRecord ReadRecord();
  // getchar: the next byte of the typed line ('\n' ends it); reads a new line when none is left.
  int ReadChar();
  // What "%d" reads: blanks and empty lines skipped, an optional sign, digits; 0 when the first
  // other character is not part of a number (that character stays unread).
  int ReadNumber();
  // The rest of the typed line without its line end (a new line when none is left).
  std::string ReadLine();
  // _getch: one key without echo, as a code page 949 byte (a two-byte character gives its lead
  // byte, then its trail byte at the next call). Enter gives '\r'.
  int ReadKey();
  // Empties both the unread rest of the line and the queue of records.
  void DropTypedInput();

 protected:
  // Waits until a record may have been queued (PushInput), showing the console first.
  virtual void AwaitRecords() = 0;
  // Shows what a write left half done (a lead byte without its trail): reads come after it.
  virtual void FinishPendingWrite() = 0;
  // Where the echo stands now, in cells from the top-left, row by row.
  virtual int EchoPosition() const = 0;
  // Echoes typed code page 949 bytes at the cursor.
  virtual void Echo(std::string_view bytes) = 0;
  // Takes back the last `columns` echoed cells (Backspace).
  virtual void EchoErase(size_t columns) = 0;
  // Echoes the line's end (Enter).
  virtual void EchoLineEnd() = 0;

 private:
  void WaitForRecord();
  InputRecord TakeRecord();
  void ReadLineIntoBuffer();

  std::deque<InputRecord> queue_;
  std::string lineRest_;  // unread rest of the typed line, '\n' included
  bool mouseMode_ = false;
  int pendingKeyTrail_ = -1;
};

}  // namespace console
