// Typed input: records read one at a time, the typed line read with echo as getchar, "%d" and a
// whole line read it, and single keys without echo.
#include "platform/console/typed_input.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/console/cp949.h"

namespace console {

void TypedInput::PushInput(const InputRecord& record) {
  if (queue_.size() >= kMaxQueuedRecords) queue_.pop_front();
  queue_.push_back(record);
}

void TypedInput::WaitForRecord() {
  while (queue_.empty()) AwaitRecords();
}

InputRecord TypedInput::TakeRecord() {
  WaitForRecord();
  InputRecord record = queue_.front();
  queue_.pop_front();
  return record;
}

InputRecord TypedInput::ReadRecord() {
  FinishPendingWrite();
  return TakeRecord();
}

// Line input with echo: keys are echoed at the cursor in the current attribute, Backspace takes
// back the last character (a two-byte character as a whole), Enter ends the line. Mouse, focus
// and key-up records are ignored.
void TypedInput::ReadLineIntoBuffer() {
  mouseMode_ = false;
  FinishPendingWrite();
  std::vector<std::string> typed;  // one entry per character, as code page 949 bytes
  std::vector<int> startX;         // where each echoed character began, to know how far to erase
  for (;;) {
    const InputRecord record = TakeRecord();
    if (record.kind != InputRecord::Kind::Key || !record.keyDown) continue;
    if (record.keyCode == InputRecord::kEnter || record.character == U'\r' ||
        record.character == U'\n') {
      EchoLineEnd();
      break;
    }
    if (record.keyCode == InputRecord::kBackspace || record.character == U'\b') {
      if (typed.empty()) continue;
      // The echoed character may have wrapped; erase back to where it began.
      const int columns = EchoPosition() - startX.back();
      EchoErase(static_cast<size_t>(std::max(columns, 0)));
      typed.pop_back();
      startX.pop_back();
      continue;
    }
    if (record.character < 0x20 || record.character == 0x7F) continue;
    std::string bytes = cp949::FromUnicode(record.character);
    if (bytes.empty()) bytes.push_back('?');
    startX.push_back(EchoPosition());
    Echo(bytes);
    typed.push_back(bytes);
  }
  for (const std::string& bytes : typed) lineRest_ += bytes;
  lineRest_ += '\n';
}

int TypedInput::ReadChar() {
  if (lineRest_.empty()) ReadLineIntoBuffer();
  const uint8_t c = static_cast<uint8_t>(lineRest_.front());
  lineRest_.erase(0, 1);
  return c;
}

int TypedInput::ReadNumber() {
  const auto peek = [this]() {
    if (lineRest_.empty()) ReadLineIntoBuffer();
    return static_cast<uint8_t>(lineRest_.front());
  };
  const auto isBlank = [](uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (isBlank(peek())) lineRest_.erase(0, 1);
  bool negative = false;
  if (peek() == '+' || peek() == '-') {
    negative = peek() == '-';
    lineRest_.erase(0, 1);
  }
  long long value = 0;
  bool digits = false;
  while (!lineRest_.empty() && peek() >= '0' && peek() <= '9') {
    value = std::min(value * 10 + (peek() - '0'), static_cast<long long>(INT_MAX) + 1);
    digits = true;
    lineRest_.erase(0, 1);
  }
  if (!digits) return 0;
  value = negative ? -value : value;
  return static_cast<int>(
      std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

std::string TypedInput::ReadLine() {
  if (lineRest_.empty()) ReadLineIntoBuffer();
  const size_t end = lineRest_.find('\n');
  std::string line = lineRest_.substr(0, end);
  lineRest_.erase(0, end == std::string::npos ? end : end + 1);
  return line;
}

int TypedInput::ReadKey() {
  FinishPendingWrite();
  if (pendingKeyTrail_ >= 0) {
    const int trail = pendingKeyTrail_;
    pendingKeyTrail_ = -1;
    return trail;
  }
  for (;;) {
    const InputRecord record = TakeRecord();
    if (record.kind != InputRecord::Kind::Key || !record.keyDown) continue;
    if (record.keyCode == InputRecord::kEnter) return '\r';
    if (record.character == 0) continue;  // shift, arrows and the like give nothing here
    std::string bytes = cp949::FromUnicode(record.character);
    if (bytes.empty()) return '?';
    if (bytes.size() == 2) pendingKeyTrail_ = static_cast<uint8_t>(bytes[1]);
    return static_cast<uint8_t>(bytes[0]);
  }
}

void TypedInput::DropTypedInput() {
  lineRest_.clear();
  queue_.clear();
  pendingKeyTrail_ = -1;
}

}  // namespace console
