// Helpers for the anagram-file tests: screens caught before given keys, fixtures, file times.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "session/menu.h"
#include "anafile/listing.h"
#include "support/harness.h"

namespace files_support {

// Copies of the screen taken just before the key with the given index (from 0) is read.
class Snaps {
 public:
  Snaps(testing_support::Harness& h, std::initializer_list<std::size_t> before_keys) {
    for (std::size_t k : before_keys) wanted_[k] = true;
    h.con.on_wait = [this, &h] {
      const std::size_t k = h.con.keys_read();
      if (wanted_.count(k) && !shots_.count(k)) shots_.emplace(k, h.con.screen());
    };
  }
  bool has(std::size_t k) const { return shots_.count(k) != 0; }
  // A row without its trailing blanks, as UTF-8.
  std::string trimmed(std::size_t k, int r) const {
    auto it = shots_.find(k);
    if (it == shots_.end()) return "<no screen before key " + std::to_string(k) + ">";
    std::string s = it->second.row_text(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return console::cp437_to_utf8(s);
  }
  const console::Screen& screen(std::size_t k) const { return shots_.at(k); }

 private:
  std::map<std::size_t, bool> wanted_;
  std::map<std::size_t, console::Screen> shots_;
};

// A harness with the folder's files counted and the frame at full width, as after start-up.
inline void prepare(testing_support::Harness& h) {
  h.session.folder.set_count(anafile::count_listable(h.folder));
}

// The phrase CIAO MONDO with a complete and a partial entry.
inline void three_line_list(session::Session& session) {
  session.list = {"CIAO MONDO", {"DOMANI COO", "MODA + CINOO"}};
}
inline const std::string kThreeLines = "\"CIAO MONDO\"\r\n\"DOMANI COO\"\r\n\"MODA + CINOO\"\r\n";

// Sets a file's last change to a number of seconds since the epoch.
inline void set_mtime(const testing_support::TempFolder& dir, const std::string& name, long seconds) {
  std::error_code ec;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  // libc++ before 17 (emscripten's) has no from_sys; its file clock counts from the Unix epoch.
  const std::filesystem::file_time_type when{std::chrono::seconds{seconds}};
  std::filesystem::last_write_time(dir.path() + "/" + name, when, ec);
#else
  const auto when = std::chrono::sys_seconds{std::chrono::seconds{seconds}};
  std::filesystem::last_write_time(dir.path() + "/" + name, std::chrono::file_clock::from_sys(when), ec);
#endif
}

}  // namespace files_support
