#pragma once
#include <memory>
#include <string>

#include "platform/console/presenter.h"

// A headless run's start: the script read and checked whole before anything runs.
namespace headless {

// Reads and checks the script at `path`. On a bad line or an unreadable file returns null and
// sets `error` to a message naming the line; nothing has run yet.
std::unique_ptr<console::Presenter> CreateHeadlessPresenter(const std::string& path,
                                                            std::string* error);

}  // namespace headless
