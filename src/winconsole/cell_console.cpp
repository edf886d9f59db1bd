// The cell console: frames presented as runs of changed cells, blinking text hidden and shown,
// keys translated, the note of a small window written in cells.
#include "winconsole/cell_console.h"

#include <algorithm>
#include <csignal>
#include <string>

#include "console/cp437.h"
#include "console/kit/end_signals.h"
#include "console/blink.h"

namespace winconsole {

CellConsole::CellConsole(CellDevice& device) : device_(device) { attach(*this); }

DeviceCell CellConsole::device_cell(const console::Cell& cell, bool text_on) {
  const auto attributes = static_cast<std::uint16_t>((cell.fg & 15) | ((cell.bg & 15) << 4));
  if (cell.blink && !text_on) return {u' ', attributes};
  return {static_cast<char16_t>(console::kCp437ToUnicode[cell.ch]), attributes};
}

bool CellConsole::blinks(const console::Screen& s) {
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = 1; c <= console::kCols; ++c) {
      if (s.at(r, c).blink) return true;
    }
  }
  return false;
}

CellConsole::Size CellConsole::size() {
  // Whatever the console did with its cells on a resize, the frame is written whole.
  valid_ = false;
  cursor_.reset();
  return device_.size();
}

std::optional<CellConsole::Millis> CellConsole::ask_size(Size) {
  device_.ask_size();
  return Millis{0};  // the console's answer is in its next size
}

void CellConsole::show_note(Size size, const std::vector<std::string>& lines) {
  const int cols = std::max(size.cols, 1);
  const int rows = std::max(size.rows, 1);
  std::vector<DeviceCell> blank(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  device_.write(0, 0, cols, rows, blank.data());
  for (int r = 0; r < static_cast<int>(lines.size()) && r < rows; ++r) {
    std::vector<DeviceCell> text;
    for (char ch : lines[static_cast<std::size_t>(r)]) {
      if (static_cast<int>(text.size()) == cols) break;
      text.push_back({static_cast<char16_t>(static_cast<unsigned char>(ch)), 0x07});
    }
    device_.write(r, 0, static_cast<int>(text.size()), 1, text.data());
  }
  device_.set_cursor(0, 0, false, kUnderlineSize);
}

void CellConsole::present(const console::Screen& s, console::BlinkClock::Phase phase, int beeps) {
  const bool text_on = phase.text_on;
  if (valid_ && s.generation() == presented_generation_ && (text_on == presented_text_on_ || !blinks(s))) {
    // Nothing changed: only the beeps, if any.
  } else if (!valid_) {
    for (int r = 1; r <= console::kRows; ++r) {
      for (int c = 1; c <= console::kCols; ++c)
        shown_[static_cast<std::size_t>((r - 1) * console::kCols + c - 1)] = device_cell(s.at(r, c), text_on);
    }
    if (resized_) {
      // A console that sends only the cells it believes changed (wine's on a terminal, which the
      // terminal then reflowed) would skip the cells the frame leaves as they were: every cell
      // is first made to differ from the frame, so that the frame rewrites every one.
      std::array<DeviceCell, console::kRows* console::kCols> other = shown_;
      for (DeviceCell& cell : other) cell.ch ^= 1;
      device_.write(0, 0, console::kCols, console::kRows, other.data());
      resized_ = false;
    }
    device_.write(0, 0, console::kCols, console::kRows, shown_.data());
    valid_ = true;
  } else {
    // Each run of changed cells in a row is written on its own; the cells between runs are
    // left as they are.
    for (int r = 1; r <= console::kRows; ++r) {
      DeviceCell* row = &shown_[static_cast<std::size_t>((r - 1) * console::kCols)];
      int c = 1;
      while (c <= console::kCols) {
        if (device_cell(s.at(r, c), text_on) == row[c - 1]) {
          ++c;
          continue;
        }
        const int first = c;
        while (c <= console::kCols) {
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

  const console::Cursor& cur = s.cursor();
  const CursorState want{std::clamp(cur.row, 1, console::kRows) - 1,
                         std::clamp(cur.col, 1, console::kCols) - 1, cur.visible,
                         cur.shape == console::CursorShape::Block ? kBlockSize : kUnderlineSize};
  if (cursor_ != want) {
    device_.set_cursor(want.row, want.col, want.visible, want.size);
    cursor_ = want;
  }
  // A beep goes with the frame it belongs to: the message it calls attention to is on screen.
  for (; beeps > 0; --beeps) device_.beep();
}

void CellConsole::take_input() {
  if (std::optional<console::ProgramEnded> end = device_.end_asked()) throw *end;
  for (const DeviceInput& in : device_.read()) {
    if (in.kind == DeviceInput::Kind::Resized) {
      inbox().resized();
      resized_ = true;
      continue;
    }
    const WindowsKey k = translate_key_event(in.key);
    if (k.kind == WindowsKey::Kind::Interrupt) throw console::ended_by_signal(SIGINT);
    if (k.kind != WindowsKey::Kind::Key) continue;
    for (int i = 0; i < std::max(in.repeat, 1); ++i) inbox().key(k.key);
  }
}

void CellConsole::show_title(std::string_view title) {
  std::u16string t;
  for (char ch : title) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b >= 0x20 && b != 0x7F) t += static_cast<char16_t>(console::kCp437ToUnicode[b]);
  }
  device_.set_title(t);
}

}  // namespace winconsole
