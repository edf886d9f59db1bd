// The text console the program talks to: the cell model, keys, beep, title, and how a run ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/screen.h"

namespace console {

// Thrown to unwind to main when the program ends: after the program's last key (end_program),
// on CTRL+C, on a terminating signal, or when a scripted run has no keys left.
struct ProgramEnded {
  enum class Why { Ended, Interrupted, Signalled, KeysExhausted };
  Why why = Why::Ended;
  int exit_code = 0;
  int signal = 0;
};

class Console;

// How a run of the program on a console ended: its exit status, and the text of an unexpected
// failure (empty when there was none), to be told once the console is put back.
struct RunEnd {
  int code = 1;
  std::string failure;
};

// Runs body on the console: its return value, the exit status a ProgramEnded stands for (130
// after CTRL+C, 128 plus the signal after a signal), or the failure an exception tells.
RunEnd run_body(Console& con, const std::function<int(Console&)>& body);
// Runs body on the console of the program being built and returns its exit status: each backend
// defines it (the terminal on POSIX, the console window on Windows, the window program's window,
// the page's canvas), and the program is linked with one of them. The terminal is put back on
// every way out, before a failure is told.
int run_on_console(const std::function<int(Console&)>& body);
// The exit status a ProgramEnded stands for.
int exit_code_of(const ProgramEnded& e);
// Tells a failure on standard error, once the console is put back; the exit status to return.
int told(const RunEnd& end);

// What a copy to the clipboard takes, where a console has one to fill (the page): the anagram
// chosen on the screen shown now and the whole list, in code page 437, or nothing. A screen that
// shows a chosen anagram offers it while it waits for keys (OfferedAnagram).
struct CopyTexts {
  std::function<std::string()> anagram;
  std::function<std::string()> list;
};

// The key a console gives a screen that watches the folder when files came into it beside the
// program's own keys (the page's Upload): no key of the keyboard's gives it.
inline constexpr Key kFolderChanged{KeyName::Other, 0};

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Waits for the next key and returns it. The screen is presented first.
  virtual Key wait_key() = 0;
  // Whether wait_key_for can give up after a time. A console without a clock of its own (the
  // scripted one) cannot: there, whoever has work under way finishes it before waiting, so that
  // a scripted run never depends on timing.
  virtual bool waits_for_time() const { return false; }
  // As wait_key, but nothing once limit has passed without a key. Where waits_for_time() is
  // false, it is wait_key.
  virtual std::optional<Key> wait_key_for(std::chrono::milliseconds) { return wait_key(); }
  // Drops every key typed but not yet read.
  virtual void flush_keys() = 0;
  virtual void beep() = 0;
  // Window title, where the terminal has one.
  virtual void set_title(std::string_view title) = 0;

  // Whether the screen shown now, waiting for a key, shows what the folder holds and wants
  // kFolderChanged when that changes (FolderWatch).
  bool watches_folder() const { return watches_folder_; }
  void watch_folder(bool on) { watches_folder_ = on; }

  CopyTexts& copy_texts() { return copy_; }
  const CopyTexts& copy_texts() const { return copy_; }

 private:
  Screen screen_;
  CopyTexts copy_;
  bool watches_folder_ = false;
};

// A key wait that hears of the folder's changes (kFolderChanged) while it lasts.
class FolderWatch {
 public:
  FolderWatch(Console& con, bool on) : con_(con), before_(con.watches_folder()) { con.watch_folder(on || before_); }
  ~FolderWatch() { con_.watch_folder(before_); }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

 private:
  Console& con_;
  bool before_;
};

// The anagram a screen offers to copy while it lasts; the one offered before comes back after.
class OfferedAnagram {
 public:
  OfferedAnagram(Console& con, std::function<std::string()> anagram)
      : con_(con), before_(std::exchange(con.copy_texts().anagram, std::move(anagram))) {}
  ~OfferedAnagram() { con_.copy_texts().anagram = std::move(before_); }
  OfferedAnagram(const OfferedAnagram&) = delete;
  OfferedAnagram& operator=(const OfferedAnagram&) = delete;

 private:
  Console& con_;
  std::function<std::string()> before_;
};

}  // namespace console
