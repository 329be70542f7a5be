// Fuzz target of the terminal input parser: the same bytes give the same events whether they
// arrive whole, one byte at a time, or in pieces of any size, and the parser never holds back
// more than one unfinished sequence.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/input_parser.h"

namespace {

using console::InputRecord;
using terminal::InputParser;
using terminal::TerminalEvent;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "input parser fuzz: %s\n", what);
  std::abort();
}

bool SameRecord(const InputRecord& a, const InputRecord& b) {
  return a.kind == b.kind && a.keyDown == b.keyDown && a.character == b.character &&
         a.keyCode == b.keyCode && a.x == b.x && a.y == b.y && a.buttons == b.buttons &&
         a.flags == b.flags;
}

bool SameEvent(const TerminalEvent& a, const TerminalEvent& b) {
  if (a.kind != b.kind || a.params != b.params || a.text != b.text ||
      a.records.size() != b.records.size()) {
    return false;
  }
  for (size_t i = 0; i < a.records.size(); ++i)
    if (!SameRecord(a.records[i], b.records[i])) return false;
  return true;
}

void Append(std::vector<TerminalEvent>& all, std::vector<TerminalEvent> more) {
  for (TerminalEvent& e : more) all.push_back(std::move(e));
}

// Feeds `bytes` in pieces that end at the given offsets, then lets what is held back expire, as
// the presenter does after each quiet wait: each expiry takes at least one byte.
std::vector<TerminalEvent> Parse(std::string_view bytes, const std::vector<size_t>& cuts) {
  InputParser parser;
  std::vector<TerminalEvent> events;
  size_t from = 0;
  for (size_t cut : cuts) {
    Append(events, parser.Feed(bytes.substr(from, cut - from)));
    from = cut;
  }
  Append(events, parser.Feed(bytes.substr(from)));
  for (size_t waits = 0; parser.Pending(); ++waits) {
    Check(waits < bytes.size(), "bytes held back however long the terminal stays quiet");
    Append(events, parser.Expire());
  }
  return events;
}

void CheckSame(const std::vector<TerminalEvent>& whole, const std::vector<TerminalEvent>& split,
               const char* how) {
  bool same = whole.size() == split.size();
  for (size_t i = 0; same && i < whole.size(); ++i) same = SameEvent(whole[i], split[i]);
  if (!same) {
    std::fprintf(stderr, "input parser fuzz: %zu events whole, %zu fed %s\n", whole.size(),
                 split.size(), how);
    std::abort();
  }
}

// Cut offsets drawn from the input itself, so that a finding replays exactly.
std::vector<size_t> PseudoRandomCuts(std::string_view bytes) {
  uint64_t state = 0x9E3779B97F4A7C15ull ^ bytes.size();
  for (unsigned char c : bytes) state = (state ^ c) * 0x100000001B3ull;
  std::vector<size_t> cuts;
  for (size_t at = 0; at < bytes.size();) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    at += 1 + state % 16;
    if (at < bytes.size()) cuts.push_back(at);
  }
  return cuts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<TerminalEvent> whole = Parse(bytes, {});

  for (const TerminalEvent& e : whole) {
    if (e.kind != TerminalEvent::Kind::Records) continue;
    Check(!e.records.empty(), "an event without records");
    for (const InputRecord& r : e.records) {
      // A typed character is never a control character that the host could pass on.
      if (r.kind == InputRecord::Kind::Key && r.character != 0) {
        const char32_t c = r.character;
        const bool control =
            c < 0x20 && c != '\r' && c != '\t' && c != InputRecord::kBackspace && c != 0x1B;
        Check(!control && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c <= 0x10FFFF,
              "a control character typed");
      }
    }
  }

  std::vector<size_t> everyByte;
  for (size_t at = 1; at < size; ++at) everyByte.push_back(at);
  CheckSame(whole, Parse(bytes, everyByte), "one byte at a time");
  CheckSame(whole, Parse(bytes, PseudoRandomCuts(bytes)), "in pieces");
  return 0;
}
