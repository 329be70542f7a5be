#include "platform/console/console_host.h"

#include <cstdlib>

namespace console {

// ---- Presenting --------------------------------------------------------------------------------

void ConsoleHost::Present() {
  if (presenter_) presenter_->Present(*this);
}

void ConsoleHost::AwaitRecords() {
  Present();
  if (!presenter_) std::exit(0);  // nothing can ever type
  presenter_->WaitForInput(*this);
}

// ---- Time, boxes, the end ----------------------------------------------------------------------

void ConsoleHost::Pause(int ms) {
  // Without a presenter this returns at once, with no waiting.
  FlushPendingLead();
  // The presenter shows the state itself, inside the pause, so that drawing does not lengthen it.
  if (presenter_) presenter_->Pause(*this, ms);
}

std::tm ConsoleHost::LocalTime() {
  return presenter_ ? presenter_->LocalTime() : SystemLocalTime();
}

void ConsoleHost::ShowMessageBox(const std::string& captionUtf8, const std::string& textUtf8) {
  FlushPendingLead();
  // Brings the screen up to date before the box opens over it.
  Present();
  if (presenter_) presenter_->MessageBox(*this, captionUtf8, textUtf8);
}

void ConsoleHost::ReportSoundStarted(const std::string& file) {
  if (presenter_) presenter_->SoundStarted(file);
}

// The last state is shown before the presenter shuts down. std::exit does not unwind the stack, so
// destructors of the callers' local objects do not run.
void ConsoleHost::Exit(int code) {
  FlushPendingLead();
  Present();
  if (presenter_) presenter_->Shutdown(code);
  std::exit(code);
}

}  // namespace console
