// The local time on POSIX.
#include "platform/clock.h"

namespace platform {

std::tm local_time_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace platform
