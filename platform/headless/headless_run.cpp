/*
 * Turns a script file into a ready presenter: the whole text is parsed first, so a mistake in its
 * last line is found before the first command is carried out.
 */
#include "platform/headless/headless_run.h"

#include <fstream>
#include <sstream>

#include "platform/headless/headless_presenter.h"

namespace headless {

std::unique_ptr<console::Presenter> CreateHeadlessPresenter(const std::string& path,
                                                            std::string* error) {
  // Binary mode leaves line ends as stored; ParseScript drops the carriage returns.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read the script " + path;
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ParsedScript script = ParseScript(text.str());
  if (!script.error.empty()) {
    *error = path + ": " + script.error;
    return nullptr;
  }
  return std::make_unique<HeadlessPresenter>(std::move(script.commands));
}

}  // namespace headless
