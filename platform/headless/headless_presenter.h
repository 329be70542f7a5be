#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <string>

#include "platform/console/presenter.h"
#include "platform/headless/script.h"

// The headless presenter: the program driven by an automation script, with no display.
namespace headless {

// The exit status of a run that ended because a snapshot could not be written (1 is the exit
// button's, 2 a script that cannot be run).
inline constexpr int kSnapshotFailedStatus = 3;

// Runs the program from a script with no display: a virtual clock, snapshots on request and a
// transcript of events on standard output.
class HeadlessPresenter : public console::Presenter {
 public:
  // `commands` must come from a script that parsed without error.
  HeadlessPresenter(std::vector<Command> commands, std::FILE* transcript = stdout);

  void Present(console::ConsoleHost& host) override;
  void WaitForInput(console::ConsoleHost& host) override;
  void Pause(console::ConsoleHost& host, int ms) override;
  std::tm LocalTime() override;
  void MessageBox(console::ConsoleHost& host, const std::string& caption,
                  const std::string& text) override;
  void SoundStarted(const std::string& file) override;
  void Shutdown(int code) override;

  int64_t ElapsedMs() const { return elapsedMs_; }

 private:
  void Snap(console::ConsoleHost& host, const std::string& name);
  void Say(const std::string& line);
  void PushKey(console::ConsoleHost& host, const std::string& name);
  void PushText(console::ConsoleHost& host, const std::string& utf8);

  std::deque<Command> commands_;
  std::FILE* transcript_;
  int64_t elapsedMs_ = 0;  // virtual time since start
  std::time_t clockBase_;  // local time at clockSetAtMs_
  int64_t clockSetAtMs_ = 0;
};

}  // namespace headless
