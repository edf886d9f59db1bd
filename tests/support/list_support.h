// Helpers for the list tests: a prepared list, a routine run on its own, the screen at each key wait.
#pragma once

#include <string>
#include <vector>

#include "list/list_screens.h"
#include "support/harness.h"

namespace testing_support {

// The list's phrase and its entries.
inline void set_list(session::Session& session, const std::string& phrase,
                     const std::vector<std::string>& entries) {
  session.list = {phrase, entries};
}

// Entries "ANAGRAMMA 1" to "ANAGRAMMA n": the list never looks inside them.
inline std::vector<std::string> numbered_entries(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("ANAGRAMMA " + std::to_string(i));
  return out;
}

// Runs a routine of the program on the harness. True when it returned by itself, false when it
// was still waiting for a key after the scripted keys ran out.
template <class Routine>
bool returns(Routine&& routine) {
  try {
    routine();
    return true;
  } catch (const console::ProgramEnded& e) {
    if (e.why != console::ProgramEnded::Why::KeysExhausted) throw;
    return false;
  }
}

// The screen as the user saw it at each key wait: rows without trailing blanks, the beeps heard
// so far, and the rows 5-22 that start on a white background (the viewer's highlight). Entry i
// is the screen before key i (from 0) was read.
class ScreenLog {
 public:
  explicit ScreenLog(Harness& h) : h_(h) {
    h.con.on_wait = [this] {
      std::vector<std::string> rows(26);
      for (int r = 1; r <= 25; ++r) rows[static_cast<std::size_t>(r)] = h_.trimmed(r);
      rows_.push_back(std::move(rows));
      beeps_.push_back(h_.con.beeps());
      std::vector<int> lit;
      for (int r = 5; r <= 22; ++r) {
        if (h_.bg(r, 1) == 15) lit.push_back(r);
      }
      lit_.push_back(std::move(lit));
    };
  }
  ~ScreenLog() { h_.con.on_wait = nullptr; }
  ScreenLog(const ScreenLog&) = delete;
  ScreenLog& operator=(const ScreenLog&) = delete;

  std::size_t waits() const { return rows_.size(); }
  const std::string& row(std::size_t wait, int r) const {
    return rows_.at(wait).at(static_cast<std::size_t>(r));
  }
  int beeps(std::size_t wait) const { return beeps_.at(wait); }
  const std::vector<int>& lit(std::size_t wait) const { return lit_.at(wait); }

 private:
  Harness& h_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<int> beeps_;
  std::vector<std::vector<int>> lit_;
};

// A calling screen: a letter in every row, so that what the export leaves alone can be seen.
inline void draw_caller(Harness& h) {
  console::Screen& s = h.con.screen();
  s.color(15, 0);
  for (int r = 1; r <= 24; ++r) {
    s.locate(r, 1);
    s.print("CALLER ROW " + std::to_string(r));
  }
  s.locate(1, 1);
}

// The text export run on its own; true when it came back by itself.
inline bool run_export(Harness& h) {
  return returns([&] { list::export_list(h.p); });
}

}  // namespace testing_support
