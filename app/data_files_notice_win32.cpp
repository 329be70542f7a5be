#include <string>

#include "app/data_files_notice.h"
#include "platform/paths/paths.h"
#include "stage/console_stage.h"

// Explorer opens a zip as a folder and runs a program from it by extracting that one file into a
// temporary folder: the data files stay behind in the zip. An installed copy that lost them needs
// installing again. Korean first, as the program speaks; English after it for other systems.
void TellMissingDataFiles() {
  std::string missing;
  for (const char* name : paths::kDataFileNames) {
    if (paths::FindDataFile(name)) continue;
    missing += missing.empty() ? "" : ", ";
    missing += name;
  }
  if (missing.empty()) return;
  const std::string text =
      paths::InstalledCopy()
          ? "프로그램 파일이 없습니다: " + missing +
                "\n타벨린을 다시 설치하세요.\n\n"
                "Data files missing: " +
                missing + "\nInstall Tarvelin again."
          : "프로그램 파일이 없습니다: " + missing +
                "\n압축 파일(zip)을 먼저 모두 풀고, 풀린 폴더에서 Tarvelin.exe를 실행하세요.\n\n"
                "Data files missing: " +
                missing +
                "\nUnpack the whole zip first, then start Tarvelin.exe in the unpacked folder.";
  ShowMessageBox("Tarvelin", text);
}
