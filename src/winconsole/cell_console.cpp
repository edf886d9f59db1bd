// The cell console: frames presented at each key wait as runs of changed cells, blink timed as the
// PC's text mode timed it, the size watched, keys translated.
#include "winconsole/cell_console.h"

#include <algorithm>
#include <csignal>
#include <string>

#include "console/cp437.h"
#include "console/kit/end_signals.h"
#include "console/blink.h"

namespace console {

CellConsole::CellConsole(CellDevice& device) : device_(device), start_(device.now()) { check_size(); }

DeviceCell CellConsole::device_cell(const Cell& cell, bool text_on) {
  const auto attributes = static_cast<std::uint16_t>((cell.fg & 15) | ((cell.bg & 15) << 4));
  if (cell.blink && !text_on) return {u' ', attributes};
  return {static_cast<char16_t>(kCp437ToUnicode[cell.ch]), attributes};
}

bool CellConsole::blinks() const {
  const Screen& s = screen();
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      if (s.at(r, c).blink) return true;
    }
  }
  return false;
}

void CellConsole::check_size() {
  size_ = device_.size();
  bool small = size_.cols < kCols || size_.rows < kRows;
  // Asked once for each small size, so that a console that cannot grow is not asked again and
  // again, and a user who drags the window smaller is asked once per new size.
  if (small && (size_.cols != asked_from_.cols || size_.rows != asked_from_.rows)) {
    asked_from_ = size_;
    device_.ask_size();
    size_ = device_.size();
    small = size_.cols < kCols || size_.rows < kRows;
  }
  if (!small) asked_from_ = {0, 0};
  note_shown_ = false;  // a new size, a new note
  too_small_ = small;
  // Whatever the console did with its cells on a resize, the frame is written whole.
  valid_ = false;
  cursor_.reset();
}

void CellConsole::show_too_small_note() {
  if (note_shown_) return;
  const int cols = std::max(size_.cols, 1);
  const int rows = std::max(size_.rows, 1);
  std::vector<DeviceCell> blank(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  device_.write(0, 0, cols, rows, blank.data());
  // Short lines, so that they show whole in a narrow window.
  const std::string lines[] = {
      "Finestra troppo piccola: " + std::to_string(size_.cols) + "x" + std::to_string(size_.rows) + ".",
      "Allargala ad almeno 80x25",
      "o premi CTRL+C per uscire.",
  };
  for (int r = 0; r < 3 && r < rows; ++r) {
    std::vector<DeviceCell> text;
    for (char ch : lines[r]) {
      if (static_cast<int>(text.size()) == cols) break;
      text.push_back({static_cast<char16_t>(static_cast<unsigned char>(ch)), 0x07});
    }
    device_.write(r, 0, static_cast<int>(text.size()), 1, text.data());
  }
  device_.set_cursor(0, 0, false, kUnderlineSize);
  note_shown_ = true;
}

void CellConsole::present() {
  const bool text_on = BlinkClock::phase(device_.now() - start_).text_on;
  const Screen& s = screen();
  if (valid_ && s.generation() == presented_generation_ && (text_on == presented_text_on_ || !blinks())) {
    // Nothing changed: only the beeps, if any.
  } else if (!valid_) {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) shown_[static_cast<std::size_t>((r - 1) * kCols + c - 1)] = device_cell(s.at(r, c), text_on);
    }
    if (resized_) {
      // A console that sends only the cells it believes changed (wine's on a terminal, which the
      // terminal then reflowed) would skip the cells the frame leaves as they were: every cell
      // is first made to differ from the frame, so that the frame rewrites every one.
      std::array<DeviceCell, kRows * kCols> other = shown_;
      for (DeviceCell& cell : other) cell.ch ^= 1;
      device_.write(0, 0, kCols, kRows, other.data());
      resized_ = false;
    }
    device_.write(0, 0, kCols, kRows, shown_.data());
    valid_ = true;
  } else {
    // Each run of changed cells in a row is written on its own; the cells between runs are
    // left as they are.
    for (int r = 1; r <= kRows; ++r) {
      DeviceCell* row = &shown_[static_cast<std::size_t>((r - 1) * kCols)];
      int c = 1;
      while (c <= kCols) {
        if (device_cell(s.at(r, c), text_on) == row[c - 1]) {
          ++c;
          continue;
        }
        const int first = c;
        while (c <= kCols) {
          const DeviceCell want = device_cell(s.at(r, c), text_on);
          if (want == row[c - 1]) break;
          row[c - 1] = want;
          ++c;
        }
        device_.write(r - 1, first - 1, c - first, 1, &row[first - 1]);
      }
    }
  }
  presented_generation_ = s.generation();
  presented_text_on_ = text_on;

  const Cursor& cur = s.cursor();
  const CursorState want{std::clamp(cur.row, 1, kRows) - 1, std::clamp(cur.col, 1, kCols) - 1, cur.visible,
                         cur.shape == CursorShape::Block ? kBlockSize : kUnderlineSize};
  if (cursor_ != want) {
    device_.set_cursor(want.row, want.col, want.visible, want.size);
    cursor_ = want;
  }
  // A beep goes with the frame it belongs to: the message it calls attention to is on screen.
  for (; pending_beeps_ > 0; --pending_beeps_) device_.beep();
}

void CellConsole::act_on_input() {
  if (std::optional<ProgramEnded> end = device_.end_asked()) throw *end;
  for (const DeviceInput& in : device_.read()) {
    if (in.kind == DeviceInput::Kind::Resized) {
      check_size();
      resized_ = true;
      continue;
    }
    const WindowsKey k = translate_key_event(in.key);
    if (k.kind == WindowsKey::Kind::Interrupt) throw ended_by_signal(SIGINT);
    if (k.kind != WindowsKey::Kind::Key || too_small_) continue;  // nothing to type into while the note shows
    for (int i = 0; i < std::max(in.repeat, 1); ++i) keys_.push_back(k.key);
  }
}

Key CellConsole::wait_key() { return *next_key(std::nullopt); }

std::optional<Key> CellConsole::wait_key_for(std::chrono::milliseconds limit) {
  return next_key(device_.now() + limit);
}

std::optional<Key> CellConsole::next_key(std::optional<Millis> until) {
  for (;;) {
    act_on_input();
    if (too_small_) {
      show_too_small_note();
    } else {
      present();
      if (next_key_ < keys_.size()) {
        const Key k = keys_[next_key_++];
        if (next_key_ == keys_.size()) {
          keys_.clear();
          next_key_ = 0;
        }
        return k;
      }
    }
    if (until && device_.now() >= *until) return std::nullopt;
    // Blinking text needs the next change of phase; otherwise the wait lasts until a key.
    std::optional<Millis> wake = until;
    if (!too_small_) {
      const Millis elapsed = device_.now() - start_;
      if (auto next = BlinkClock::next_change(elapsed, blinks(), false)) {
        wake = wake ? std::min(*wake, start_ + *next) : start_ + *next;
      }
    }
    device_.wait(wake);
  }
}

void CellConsole::flush_keys() {
  device_.flush_input();
  keys_.clear();
  next_key_ = 0;
}

void CellConsole::beep() { ++pending_beeps_; }

void CellConsole::set_title(std::string_view title) {
  std::u16string t;
  for (char ch : title) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b >= 0x20 && b != 0x7F) t += static_cast<char16_t>(kCp437ToUnicode[b]);
  }
  device_.set_title(t);
}

}  // namespace console
