// A console for tests: keys from a list, the screen in memory, beeps counted.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace console {

class ScriptedConsole : public Console {
 public:
  ScriptedConsole() = default;
  explicit ScriptedConsole(std::vector<Key> keys) : keys_(std::move(keys)) {}

  // Queues keys; typed text gives one key per byte (UTF-8 is converted to code page 437).
  void add_key(Key key) { keys_.push_back(key); }
  void add_keys(const std::vector<Key>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  void type(std::string_view utf8_text);

  // Runs before every key is handed out, with the screen as the user would see it.
  std::function<void()> on_wait;

  Key wait_key() override;
  void flush_keys() override { flushes_++; }
  void beep() override { ++beeps_; }
  void set_title(std::string_view title) override { title_ = title; }

  int beeps() const { return beeps_; }
  std::size_t keys_left() const { return keys_.size() - next_; }
  std::size_t keys_read() const { return next_; }
  const std::string& title() const { return title_; }

  // The screen as text rows, with a bar at the right edge: ready to paste as an expectation.
  std::string dump() const;

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  int beeps_ = 0;
  int flushes_ = 0;
  std::string title_;
};

}  // namespace console
