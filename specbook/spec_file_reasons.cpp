/*
 * Builds the size refusal from kMaxSpecFileBytes, so the text follows the limit.
 */
#include "specbook/spec_file_reasons.h"

#include "platform/files/file_read.h"
#include "records/spec_file_format.h"

std::string SpecFileTooLargeText() {
  return "UserInfo.dat이 " + files::SizeText(kMaxSpecFileBytes) + "보다 커서 읽지 않았습니다.";
}
