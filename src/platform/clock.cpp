// Time of day and date as the program shows them.
#include "platform/clock.h"

#include <cstdio>

namespace platform {

namespace {
std::string two(int hour, int minute, int second) {
  char buf[48];
  // Three 32-bit ints take at most 11 characters each, so 48 bytes hold them with separators and
  // terminator.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}
// Takes the month first but prints the day first: 3, 9, 2026 gives 09-03-2026.
std::string date(int month, int day, int year) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", day, month, year);
  return buf;
}
std::tm now() { return local_time_now(); }
}  // namespace

std::string SystemClock::time_text() const {
  std::tm tm = now();
  return two(tm.tm_hour, tm.tm_min, tm.tm_sec);
}
std::string SystemClock::date_text() const {
  std::tm tm = now();
  // tm counts months from 0 and years from 1900: 2 and 126 mean March 2026.
  return date(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}
long SystemClock::seconds_since_midnight() const {
  std::tm tm = now();
  // 13:05:09 gives 46800 + 300 + 9 = 47109.
  return tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec;
}

std::string FixedClock::time_text() const { return two(h_, m_, s_); }
std::string FixedClock::date_text() const { return date(mo_, d_, y_); }

}  // namespace platform
