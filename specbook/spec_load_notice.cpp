/*
 * Turns the outcome that LoadSpecTable left behind into one notice per screen visit: its detail
 * goes to standard error, its failure kind picks the message box's words.
 */
#include "specbook/spec_load_notice.h"

#include <cstdio>
#include <string>

#include "platform/messages/messages.h"
#include "records/spec_table_file.h"
#include "specbook/spec_file_reasons.h"
#include "stage/console_stage.h"

namespace {

constexpr const char* kCaption = "스펙 읽기";
constexpr const char* kNotRead = "UserInfo.dat을 읽지 못해서 표가 비어 보입니다. ";

std::string ReasonText(files::Failure failure) {
  switch (failure) {
    case files::Failure::noPermission: return "UserInfo.dat 파일이나 폴더를 읽을 권한이 없습니다.";
    case files::Failure::notRegularFile: return kNotRegular;
    case files::Failure::untrustedLink: return kUntrustedLink;
    case files::Failure::linkLoop: return kLinkLoop;
    case files::Failure::pastSizeLimit: return SpecFileTooLargeText();
    // Kinds without words of their own, such as Failure::other, get the general sentence after the
    // switch.
    default: break;
  }
  return "파일을 읽는 중에 오류가 났습니다.";
}

}  // namespace

void ReportSpecLoad(bool* toldThisVisit) {
  const files::Outcome& load = SpecLoadOutcome();
  // A good load leaves the flag unset, so a failure later in the same visit is still told.
  if (load.ok() || *toldThisVisit) return;
  *toldThisVisit = true;
  const std::string said = messages::Fill(
      _("cannot read the records, the table shows none: {reason}"), {{"reason", load.detail}});
  std::fprintf(stderr, "tarvelin: %s\n", said.c_str());
  ShowMessageBox(kCaption, std::string(kNotRead) + ReasonText(load.failure));
}
