#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/console/presenter.h"
#include "platform/console/screen_buffer.h"
#include "platform/console/typed_input.h"

// The console host: the one model of the program's console, its screen (screen_buffer.h) and its
// typed input (typed_input.h) behind one front, that the screens write to and read from and every
// presenter shows and feeds.
namespace console {

// The console: the one model of what is on screen and of what has been typed. Screens change it
// through the stage primitives; presenters read it and feed it input records.
class ConsoleHost : public ScreenBuffer, public TypedInput {
 public:
  ConsoleHost(int width = 90, int height = 30) : ScreenBuffer(width, height) {}

  void AttachPresenter(Presenter* presenter) { presenter_ = presenter; }
  Presenter* presenter() const { return presenter_; }

  // ---- Time, boxes, the end ------------------------------------------------------------------
  void Pause(int ms);
  std::tm LocalTime();
  void ShowMessageBox(const std::string& captionUtf8, const std::string& textUtf8);
  void ReportSoundStarted(const std::string& file);
  // Shows the last state, lets the presenter restore what it changed, and ends the process.
  [[noreturn]] void Exit(int code);

  // Shows the current state now (the host calls this itself before it waits).
  void Present();

 private:
  // Typed input's waits go through the presenter, its echo onto the screen.
  void AwaitRecords() override;
  void FinishPendingWrite() override { FlushPendingLead(); }
  int EchoPosition() const override { return CursorY() * Width() + CursorX(); }
  void Echo(std::string_view bytes) override { Write(bytes); }
  void EchoErase(size_t columns) override { EraseBack(columns); }
  void EchoLineEnd() override { NewLine(); }

  Presenter* presenter_ = nullptr;
};

}  // namespace console
