/*
 * Plays a list of commands into the console's input queue and writes events to a transcript, on a
 * clock that only Pause moves forward. When the queue is empty, WaitForInput takes commands from
 * the front until one leaves a record there. Clock and snapshot commands act at once and leave
 * none, so the loop goes on to the next. LocalTime adds the virtual time passed since the last
 * clock setting to the time that was set.
 */
#include "platform/headless/headless_presenter.h"

#include <cerrno>
#include <cstring>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/headless/snapshot.h"
#include "platform/messages/messages.h"

namespace headless {

using console::InputRecord;

HeadlessPresenter::HeadlessPresenter(std::vector<Command> commands, std::FILE* transcript)
    : commands_(commands.begin(), commands.end()),
      transcript_(transcript),
      clockBase_(std::time(nullptr)) {
  // Clock lines before the first other command set the time the program starts with.
  while (!commands_.empty() && commands_.front().type == Command::Type::Clock) {
    // Of several such lines the last wins. clockSetAtMs_ can stay 0, as no virtual time has passed
    // yet.
    clockBase_ = commands_.front().time;
    commands_.pop_front();
  }
}

void HeadlessPresenter::Present(console::ConsoleHost& host) {
  host.TakeDamage();  // nothing to show; keep the damage from piling up
}

void HeadlessPresenter::Say(const std::string& line) {
  std::fprintf(transcript_, "%s\n", line.c_str());
  // Flushing each line keeps the transcript complete up to the latest event, even if the run ends
  // abruptly.
  std::fflush(transcript_);
}

void HeadlessPresenter::PushKey(console::ConsoleHost& host, const std::string& name) {
  char32_t character = 0;
  uint16_t code = 0;
  if (name == "Enter") {
    character = U'\r';
    code = InputRecord::kEnter;
  } else if (name == "Escape") {
    character = 27;
    code = InputRecord::kEscape;
  } else if (name == "Backspace") {
    character = U'\b';
    code = InputRecord::kBackspace;
  } else if (name == "Tab") {
    character = U'\t';
    code = InputRecord::kTab;
  } else if (name == "Space") {
    character = U' ';
    code = InputRecord::kSpace;
  } else {
    size_t pos = 0;
    // Any other name stands for the character itself: one decode from its start, sent with code 0.
    character = cp949::DecodeUtf8(name, pos);
  }
  // A key is a press followed by its release, both with the same character and code.
  host.PushInput(InputRecord::Key(true, character, code));
  host.PushInput(InputRecord::Key(false, character, code));
}

void HeadlessPresenter::PushText(console::ConsoleHost& host, const std::string& utf8) {
  for (size_t pos = 0; pos < utf8.size();) {
    // DecodeUtf8 moves pos past the character it read; the loop has no step of its own.
    const char32_t c = cp949::DecodeUtf8(utf8, pos);
    const uint16_t code = c == U' ' ? InputRecord::kSpace : 0;
    host.PushInput(InputRecord::Key(true, c, code));
    host.PushInput(InputRecord::Key(false, c, code));
  }
}

void HeadlessPresenter::WaitForInput(console::ConsoleHost& host) {
  using Type = Command::Type;
  while (host.QueuedRecords() == 0) {
    // The end of the script ends the program with status 0. Exit must not return here, as front()
    // on an empty queue is undefined.
    if (commands_.empty()) host.Exit(0);
    // Copied, because pop_front destroys the element.
    const Command command = commands_.front();
    commands_.pop_front();
    switch (command.type) {
      case Type::Clock:
        clockBase_ = command.time;
        // Remembering the virtual time of the setting keeps earlier pauses from being added to the
        // new clock time.
        clockSetAtMs_ = elapsedMs_;
        break;
      case Type::Snap: Snap(host, command.text); break;
      case Type::Move:
        host.PushInput(InputRecord::Mouse(command.x, command.y, 0, InputRecord::kMoved));
        break;
      case Type::Press:
        host.PushInput(InputRecord::Mouse(command.x, command.y, InputRecord::kLeftButton, 0));
        break;
      case Type::Release: host.PushInput(InputRecord::Mouse(command.x, command.y, 0, 0)); break;
      case Type::Click:
        // Both records are queued together, whereas Press leaves the button down until the script
        // releases it.
        host.PushInput(InputRecord::Mouse(command.x, command.y, InputRecord::kLeftButton, 0));
        host.PushInput(InputRecord::Mouse(command.x, command.y, 0, 0));
        break;
      case Type::RightPress:
        host.PushInput(InputRecord::Mouse(command.x, command.y, InputRecord::kRightButton, 0));
        break;
      case Type::Key: PushKey(host, command.text); break;
      // Empty text queues nothing, so the loop moves on to the next command; an empty Line still
      // sends Enter.
      case Type::Type: PushText(host, command.text); break;
      case Type::Line:
        PushText(host, command.text);
        PushKey(host, "Enter");
        break;
      case Type::Focus: host.PushInput(InputRecord::Focus()); break;
    }
  }
}

// Automation reads its snapshots: one that cannot be written ends the run, with a status that
// says so, rather than leaving the script's checks to fail on a file that is not there.
void HeadlessPresenter::Snap(console::ConsoleHost& host, const std::string& name) {
  // Cleared first, so that an older failure is not reported as the reason; 0 afterwards means none
  // is known.
  errno = 0;
  if (!WriteSnapshot(host, name)) {
    // Saved before Say, whose output calls may change errno.
    const int error = errno;
    Say("error cannot write snapshot " + name);
    const std::string said =
        error ? messages::Fill(_("cannot write the snapshot {name} ({name}.txt, {name}.png): "
                                 "{reason}"),
                               {{"name", name}, {"reason", std::strerror(error)}})
              : messages::Fill(_("cannot write the snapshot {name} ({name}.txt, {name}.png)"),
                               {{"name", name}});
    std::fprintf(stderr, "tarvelin: %s\n", said.c_str());
    // Exit must not return, or the success line below would follow the error.
    host.Exit(kSnapshotFailedStatus);
  }
  Say("snap " + name + " at " + std::to_string(elapsedMs_));
}

void HeadlessPresenter::Pause(console::ConsoleHost& host, int ms) {
  Present(host);
  // No real time is spent: the pause only advances the virtual clock, and zero or a negative value
  // leaves it alone.
  if (ms > 0) elapsedMs_ += ms;
}

std::tm HeadlessPresenter::LocalTime() {
  // Whole seconds only: a clock set at 5000 ms and read at 7500 ms has moved on by 2 seconds.
  const std::time_t now =
      clockBase_ + static_cast<std::time_t>((elapsedMs_ - clockSetAtMs_) / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void HeadlessPresenter::MessageBox(console::ConsoleHost&, const std::string& caption,
                                   const std::string& text) {
  // One transcript line per box: line breaks inside the text become blanks.
  std::string flat = text;
  while (!flat.empty() && (flat.back() == '\n' || flat.back() == '\r')) flat.pop_back();
  // Breaks at the end are already gone, so the line gets no blanks there from them. A "\r\n"
  // inside the text becomes two blanks.
  for (char& c : flat)
    if (c == '\n' || c == '\r') c = ' ';
  Say("box " + caption + ": " + flat);
}

void HeadlessPresenter::SoundStarted(const std::string& file) { Say("play " + file); }

void HeadlessPresenter::Shutdown(int code) { Say("exit " + std::to_string(code)); }

}  // namespace headless
