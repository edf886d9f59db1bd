// The key wait over a device, the same for every backend.
#include "console/device_console.h"

#include <algorithm>
#include <utility>

namespace console {

void DeviceInbox::key(Key k) {
  if (!console_.too_small_) console_.queue_.push_back({k, false});
}

void DeviceInbox::turn() { console_.queue_.push_back({Key{}, true}); }

void DeviceInbox::resized() { console_.check_size(); }

void DeviceConsole::attach(ConsoleDevice& device) {
  device_ = &device;
  device.inbox_ = &inbox_;
  start_ = device.now();
  check_size();
}

std::vector<std::string> DeviceConsole::too_small_note(ConsoleDevice::Size size) {
  return {
      "Finestra troppo piccola: " + std::to_string(size.cols) + "x" + std::to_string(size.rows) + ".",
      "Allargala ad almeno 80x25",
      "o premi CTRL+C per uscire.",
  };
}

void DeviceConsole::check_size() {
  const auto small = [](ConsoleDevice::Size s) { return s.cols < kCols || s.rows < kRows; };
  size_ = device_->size();
  note_shown_ = false;  // a new size, a new note
  note_due_.reset();
  // Asked once for each small size, so that a window that cannot grow is not asked again and
  // again, and a user who drags the window smaller is asked once per new size.
  if (small(size_) && size_ != asked_from_) {
    asked_from_ = size_;
    if (const std::optional<Millis> answer = device_->ask_size(size_)) {
      if (answer->count() > 0) {
        note_due_ = device_->now() + *answer;  // the answer may be on its way: the note waits for it
      } else {
        size_ = device_->size();
      }
    }
  }
  too_small_ = small(size_);
  if (!too_small_) asked_from_ = {0, 0};
}

std::optional<Key> DeviceConsole::wait_key_for(std::chrono::milliseconds limit) {
  return next_key(device_->now() + std::chrono::duration_cast<Millis>(limit));
}

std::optional<Key> DeviceConsole::next_key(std::optional<Millis> until) {
  bool idled = false;
  for (bool first = true;; first = false) {
    device_->take_input();
    if (!too_small_) {
      device_->present(screen(), BlinkClock::phase(elapsed()), std::exchange(pending_beeps_, 0));
    } else if (!note_shown_ && note_due_ && device_->now() < *note_due_) {
      // The window was asked to grow: its answer may be on the way.
      device_->send_pending();
      if (until && device_->now() >= *until) return std::nullopt;
      device_->wait(until && *until < *note_due_ ? *until : *note_due_);
      continue;
    } else if (!note_shown_) {
      device_->show_note(size_, too_small_note(size_));
      note_shown_ = true;
    }
    // While the note shows no key is handed over; the device's own turns still come.
    if (!queue_.empty() && (queue_.front().turn || !too_small_)) {
      const Queued next = queue_.front();
      queue_.pop_front();
      if (next.turn) {
        device_->take_turn();
        continue;
      }
      device_->key_read(next.key);
      return next.key;
    }
    if (!idled) {
      idled = true;
      if (device_->idle()) continue;
    }
    const Millis now = device_->now();
    if (until && now >= *until && !(first && device_->waits_once_at_least())) return std::nullopt;
    // Blinking text and a blinking cursor need their next change of phase; otherwise the wait
    // lasts until a key.
    std::optional<Millis> wake = until;
    if (!too_small_) {
      const ConsoleDevice::Blinking blinking = device_->blinking(screen());
      if (const auto next = BlinkClock::next_change(now - start_, blinking.text, blinking.cursor)) {
        wake = wake ? std::min(*wake, start_ + *next) : start_ + *next;
      }
    }
    device_->wait(wake);
  }
}

void DeviceConsole::flush_keys() {
  device_->flush_input();
  // A turn already taken in (the terminal's CTRL+Z) is not a key: it still comes.
  std::erase_if(queue_, [](const Queued& q) { return !q.turn; });
}

}  // namespace console
