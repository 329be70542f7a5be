#include <string>

#include "app/data_files_notice.h"
#include "platform/messages/messages.h"
#include "platform/paths/paths.h"
#include "stage/console_stage.h"

// Explorer opens a zip as a folder and runs a program from it by extracting that one file into a
// temporary folder: the data files stay behind in the zip. An installed copy that lost them needs
// installing again. In the user's display language, as the command line speaks.
void TellMissingDataFiles() {
  std::string missing;
  for (const char* name : paths::kDataFileNames) {
    if (paths::FindDataFile(name)) continue;
    missing += missing.empty() ? "" : ", ";
    missing += name;
  }
  if (missing.empty()) return;
  const std::string text = messages::Fill(
      paths::InstalledCopy()
          ? _("Data files missing: {files}\nInstall Tarvelin again.")
          : _("Data files missing: {files}\n"
              "Unpack the whole zip first, then start Tarvelin.exe in the unpacked folder."),
      {{"files", missing}});
  ShowMessageBox("Tarvelin", text);
}
