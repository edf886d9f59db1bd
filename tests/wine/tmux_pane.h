// A program in a tmux pane of 80 by 25 on a tmux server of its own: keys sent as tmux sends them,
// the pane read back with its colours (capture-pane -e).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wine_e2e {

using namespace std::chrono_literals;

// One cell as the pane shows it, colours in the program's own numbering (1 blue, 4 red).
struct PaneCell {
  std::string text = " ";  // UTF-8
  int fg = 7;              // the pane's default colours are taken for the console's 7 on 0
  int bg = 0;
};

// The cells of a capture-pane -e -N -p of rows lines of cols cells: SGR colours (30-37, 90-97,
// 40-47, 100-107, 39, 49, 38;5;n, 48;5;n, 0), UTF-8 text.
std::vector<std::vector<PaneCell>> parse_capture(std::string_view capture, int rows, int cols);

class TmuxPane {
 public:
  // Runs command (a shell command) in folder, in a pane of 80 by 25 that stays once it ends.
  TmuxPane(const std::string& command, const std::filesystem::path& folder);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // tmux send-keys: key names (Enter, Up, C-c) or, with literal, text as typed.
  void send(std::string_view keys, bool literal = false);
  // Reads the pane again.
  void capture();
  // Captures until the condition holds; false after the timeout.
  bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s);
  // Row r (1-based) contains text.
  bool wait_for_text(int row, std::string_view text, std::chrono::milliseconds timeout = 20s);

  // Row r as UTF-8, blanks at the end dropped.
  std::string row(int r) const;
  const PaneCell& cell(int row, int col) const { return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)]; }
  std::string dump() const;
  // The program's exit status once it has ended; nothing before the timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 20s);

 private:
  std::string tmux(const std::vector<std::string>& args) const;

  std::filesystem::path config_;
  std::string socket_;
  std::vector<std::vector<PaneCell>> cells_;
};

}  // namespace wine_e2e
