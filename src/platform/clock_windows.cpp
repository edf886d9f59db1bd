// The local time on Windows, whose C library has localtime_s in place of localtime_r.
#include "platform/clock.h"

namespace platform {

std::tm local_time_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}

}  // namespace platform
