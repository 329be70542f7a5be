/*
 * Splits the current time into local calendar fields, using localtime_r so that the result is not
 * in a shared static buffer.
 */
#include "platform/console/presenter.h"

namespace console {

std::tm SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace console
