/*
 * Turns the result of a save into what the user is told. ReportSpecSave tests the outcomes in
 * order: stored, record gone, then file failure, and returns after the first that fits. Both
 * failures write to standard error before opening the box, so the line is out before the modal box
 * waits for its button.
 */
#include "specbook/spec_save_notice.h"

#include <cstdio>
#include <string>

#include "platform/messages/messages.h"
#include "specbook/spec_file_reasons.h"
#include "stage/console_stage.h"

namespace {

constexpr const char* kCaption = "스펙 저장";
// Ends in a space because the sentence from ReasonText is joined directly to it.
constexpr const char* kNotStored = "스펙을 저장하지 못했습니다. ";
constexpr const char* kRecordGone =
    "다른 창에서 이 스펙을 바꾸거나 지웠기 때문에 저장하지 않았습니다. 표를 다시 확인해 주세요.";

// Gives the box's sentence for a failure; `none` and `other` leave the switch and share the
// general write-error text at the end.
std::string ReasonText(files::Failure failure) {
  switch (failure) {
    case files::Failure::noPermission: return "UserInfo.dat 파일이나 폴더에 쓸 권한이 없습니다.";
    case files::Failure::readOnlyStorage: return "저장 장치가 읽기 전용입니다.";
    case files::Failure::diskFull: return "디스크 공간이 부족합니다.";
    case files::Failure::fileTooLarge: return "파일 크기 제한을 넘었습니다.";
    case files::Failure::notRegularFile: return kNotRegular;
    case files::Failure::untrustedLink: return kUntrustedLink;
    case files::Failure::pastSizeLimit: return SpecFileTooLargeText();
    case files::Failure::linkLoop: return kLinkLoop;
    case files::Failure::lockBusy: return "다른 창에서 저장하고 있습니다. 잠시 후 다시 해 주세요.";
    case files::Failure::none:
    case files::Failure::other: break;
  }
  return "파일을 쓰는 중에 오류가 났습니다.";
}

// One line on standard error.
void Tell(const std::string& message) { std::fprintf(stderr, "tarvelin: %s\n", message.c_str()); }

}  // namespace

void ReportSpecSave(const SpecSave& save) {
  if (save.ok()) {
    if (save.keptPastTable > 0) {
      // The one count both chooses the wording and fills {count}: 1 gives "1 more record", 3 gives
      // "3 more records".
      const auto kept = static_cast<unsigned long>(save.keptPastTable);
      Tell(messages::Fill(messages::Plural("{file} holds {count} more record after the 14 that "
                                           "the screens show; kept as it was",
                                           "{file} holds {count} more records after the 14 that "
                                           "the screens show; kept as they were",
                                           kept),
                          {{"file", UserInfoPath()}, {"count", std::to_string(kept)}}));
    }
    return;
  }
  // Tested before the file failure because this outcome has its own wording and uses nothing from
  // `save.file`.
  if (save.recordGone) {
    Tell(messages::Fill(_("{file}: the record was changed or removed by another copy; not stored"),
                        {{"file", UserInfoPath()}}));
    ShowMessageBox(kCaption, kRecordGone);
    return;
  }
  Tell(messages::Fill(_("{file} not stored: {reason}"),
                      {{"file", UserInfoPath()}, {"reason", save.file.detail}}));
  ShowMessageBox(kCaption, std::string(kNotStored) + ReasonText(save.file.failure));
}
