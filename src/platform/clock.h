// The clock and calendar, behind an interface so that tests can fix the time.
#pragma once

#include <ctime>
#include <string>

namespace platform {

// The local date and time now, in the system's time zone (clock_posix.cpp, clock_windows.cpp).
std::tm local_time_now();

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string time_text() const = 0;      // HH:MM:SS, 24-hour
  virtual std::string date_text() const = 0;      // DD-MM-YYYY, day first as Italians read it
  virtual long seconds_since_midnight() const = 0;
};

class SystemClock : public Clock {
 public:
  std::string time_text() const override;
  std::string date_text() const override;
  long seconds_since_midnight() const override;
};

// A clock that shows the time it is given.
class FixedClock : public Clock {
 public:
  FixedClock(int hour, int minute, int second, int month = 1, int day = 1, int year = 2026)
      : h_(hour), m_(minute), s_(second), mo_(month), d_(day), y_(year) {}
  void set(int hour, int minute, int second) { h_ = hour; m_ = minute; s_ = second; }
  std::string time_text() const override;
  std::string date_text() const override;
  long seconds_since_midnight() const override { return h_ * 3600L + m_ * 60L + s_; }

 private:
  int h_, m_, s_, mo_, d_, y_;
};

}  // namespace platform
