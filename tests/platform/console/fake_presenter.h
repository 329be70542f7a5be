#pragma once
// A presenter for host tests: hands out queued records when the program waits, counts pauses;
// `ExpectWaitsForInput`, a screen run until it waits for input the test did not give; and `Row`, a
// row of the console read back as UTF-8.
#include <gtest/gtest.h>

#include <deque>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"

namespace testing_support {

// What the fake presenter throws when the program waits for input and none is queued: where a
// test that ran a screen up to a prompt stops it.
struct WaitingForInput : std::runtime_error {
  WaitingForInput() : std::runtime_error("the program waits for input the test did not give") {}
};

// Runs `run` (a screen, the program's run) until it waits for input that was not given: a failure
// of the caller's line when it returns instead, or ends by any other exception.
template <typename Run>
void ExpectWaitsForInput(Run run, std::source_location where = std::source_location::current()) {
  try {
    run();
    ADD_FAILURE_AT(where.file_name(), where.line()) << "returned instead of waiting for input";
  } catch (const WaitingForInput&) {
  } catch (const std::exception& e) {
    ADD_FAILURE_AT(where.file_name(), where.line())
        << "ended by \"" << e.what() << "\" instead of waiting for input";
  }
}

class FakePresenter : public console::Presenter {
 public:
  std::deque<console::InputRecord> pending;
  std::vector<std::string> boxes;
  std::vector<std::string> sounds;
  int pausedMs = 0;
  int waits = 0;

  void Type(const std::string& utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
      const char32_t c = cp949::DecodeUtf8(utf8, pos);
      if (c == U'\n') {
        Key(U'\r', console::InputRecord::kEnter);
      } else if (c == U'\b') {
        Key(U'\b', console::InputRecord::kBackspace);
      } else {
        Key(c, 0);
      }
    }
  }
  void Key(char32_t c, uint16_t code) {
    pending.push_back(console::InputRecord::Key(true, c, code));
    pending.push_back(console::InputRecord::Key(false, c, code));
  }

  void Present(console::ConsoleHost& host) override { host.TakeDamage(); }
  void WaitForInput(console::ConsoleHost& host) override {
    ++waits;
    if (pending.empty()) throw WaitingForInput();
    // One record at a time, so a test sees exactly what each read takes.
    host.PushInput(pending.front());
    pending.pop_front();
  }
  void Pause(console::ConsoleHost& host, int ms) override {
    Present(host);
    pausedMs += ms;
  }
  std::tm LocalTime() override { return std::tm{}; }
  void MessageBox(console::ConsoleHost&, const std::string& caption,
                  const std::string& text) override {
    boxes.push_back(caption + ": " + text);
  }
  void SoundStarted(const std::string& file) override { sounds.push_back(file); }
  void Shutdown(int) override {}
};

// The text of row `y`, trailing blanks dropped.
inline std::string Row(const console::ConsoleHost& host, int y) {
  std::string bytes;
  for (int x = 0; x < host.Width(); ++x) bytes += static_cast<char>(host.CellAt(x, y).byte);
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return cp949::ToUtf8(bytes);
}

}  // namespace testing_support
