// The window's beep: a short tone through SDL audio, with the device open only while tones play.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace window {

// The tone of one beep at a sample rate: a soft square wave, with a short fade at both ends so
// that it starts and stops without a click, and a pause after it so that two beeps stay two.
std::vector<std::int16_t> beep_tone(int sample_rate);

class Beeper {
 public:
  using Millis = std::chrono::milliseconds;

  Beeper() = default;
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void request() { ++pending_; }
  // Plays the beeps asked for. With no audio device there is nothing to hear, and no error.
  void play_pending(Millis now);
  // Closes the device once its tones have played: an open device keeps a thread awake.
  void close_when_done(Millis now);
  // When close_when_done next has something to do.
  std::optional<Millis> deadline() const;

 private:
  bool open();

  std::uint32_t device_ = 0;
  bool unavailable_ = false;
  int pending_ = 0;
  std::vector<std::int16_t> tone_;
  int bytes_per_second_ = 0;
  Millis close_at_{0};
};

}  // namespace window
