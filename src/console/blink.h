// The blink of the window's text and cursor, timed as the VGA timed them, from one running clock.
#pragma once

#include <chrono>
#include <optional>

namespace console {

// The VGA counts frames of its 70 Hz text mode: the cursor turns on or off every 8 frames, blinking
// text every 16 (about 2.2 blinks a second), both from the same counter, so they change together.
class BlinkClock {
 public:
  using Millis = std::chrono::milliseconds;

  static constexpr double kFrameMs = 1000.0 / 70.086;
  static constexpr int kCursorFrames = 8;
  static constexpr int kTextFrames = 16;

  struct Phase {
    bool text_on = true;    // blinking text shown
    bool cursor_on = true;  // the cursor shown (when the program shows it)
    friend bool operator==(const Phase&, const Phase&) = default;
  };

  static Phase phase(Millis elapsed) {
    const long long frame = frame_at(elapsed);
    return {(frame / kTextFrames) % 2 == 0, (frame / kCursorFrames) % 2 == 0};
  }

  // When the next change that matters happens: the text's when something blinks, the cursor's
  // when the cursor shows; nothing when neither does.
  static std::optional<Millis> next_change(Millis elapsed, bool text_blinks, bool cursor_shown) {
    if (!text_blinks && !cursor_shown) return std::nullopt;
    const int step = cursor_shown ? kCursorFrames : kTextFrames;
    const long long next_frame = (frame_at(elapsed) / step + 1) * step;
    // Rounded up, so that the wake-up never comes a millisecond before the change.
    return Millis{static_cast<long long>(next_frame * kFrameMs + 0.999)};
  }

 private:
  static long long frame_at(Millis elapsed) {
    return static_cast<long long>(static_cast<double>(elapsed.count()) / kFrameMs);
  }
};

}  // namespace console
