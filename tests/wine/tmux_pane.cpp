// The tmux pane: its own server and configuration, keys, captures and the parse of their colours.
#include "tmux_pane.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "console/cp437.h"

namespace wine_e2e {

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;

// Wraps arg in single quotes, inside which the shell expands nothing. A quote in arg closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quoted(std::string_view arg) {
  std::string out = "'";
  for (char c : arg) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// The PC's colour for an ANSI colour number: ANSI has red and blue, yellow and cyan swapped.
int pc_colour(int ansi) {
  // Indexed by the ANSI number, which has red in bit 0 and blue in bit 2, the reverse of the PC:
  // ANSI 1 gives 4, ANSI 3 gives 6. The bright half keeps its offset of 8, so ANSI 9 gives 12.
  static constexpr std::array<int, 8> kPc = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPc[static_cast<std::size_t>(ansi & 7)] + (ansi >= 8 ? 8 : 0);
}

}  // namespace

std::vector<std::vector<PaneCell>> parse_capture(std::string_view capture, int rows, int cols) {
  std::vector<std::vector<PaneCell>> out(static_cast<std::size_t>(rows), std::vector<PaneCell>(static_cast<std::size_t>(cols)));
  // The colours live outside the loop and are not reset at a newline: a line without a colour
  // sequence goes on in those of the line before.
  int fg = 7, bg = 0;
  int row = 0, col = 0;
  std::size_t i = 0;
  while (i < capture.size() && row < rows) {
    const char c = capture[i];
    if (c == '\n') {
      ++row;
      col = 0;
      ++i;
      continue;
    }
    // A control sequence runs to its first byte from 0x40 to 0x7E. Only those ending in m change
    // anything; the others are skipped and take no cell. One cut off by the end of the capture
    // ends the loop.
    if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        std::vector<int> params;
        int n = 0;
        bool any = false;
        for (std::size_t k = i + 2; k < end; ++k) {
          if (capture[k] == ';') {
            // A parameter left empty counts as 0, so a bare ESC[m resets both colours.
            params.push_back(any ? n : 0);
            n = 0;
            any = false;
          } else if (capture[k] >= '0' && capture[k] <= '9') {
            n = n * 10 + (capture[k] - '0');
            any = true;
          }
        }
        params.push_back(any ? n : 0);
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          if (p == 0) fg = 7, bg = 0;
          else if (p >= 30 && p <= 37) fg = pc_colour(p - 30);
          else if (p >= 90 && p <= 97) fg = pc_colour(p - 90 + 8);
          else if (p == 39) fg = 7;
          else if (p >= 40 && p <= 47) bg = pc_colour(p - 40);
          else if (p >= 100 && p <= 107) bg = pc_colour(p - 100 + 8);
          else if (p == 49) bg = 0;
          else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            (p == 38 ? fg : bg) = params[k + 2] < 16 ? pc_colour(params[k + 2]) : -1;
            // Steps over the 5 and the number, which would otherwise be read as codes of their
            // own: 38;5;4 sets fg to 1 and nothing more.
            k += 2;
          } else if ((p == 38 || p == 48) && k + 4 < params.size() && params[k + 1] == 2) {
            (p == 38 ? fg : bg) = -1;  // a colour beyond the sixteen: never the program's
            k += 4;
          }
        }
      }
      i = end + 1;
      continue;
    }
    // The decoder moves next past one character; the cell keeps its UTF-8 bytes as they came.
    std::size_t next = i;
    console::detail::decode_utf8(capture.data(), capture.size(), next);
    // Characters past the last column are dropped, and cells the capture never reaches stay blanks
    // in 7 on 0.
    if (col < cols) {
      out[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = PaneCell{std::string(capture.substr(i, next - i)), fg, bg};
    }
    ++col;
    i = next;
  }
  return out;
}

TmuxPane::TmuxPane(const std::string& command, const std::filesystem::path& folder) {
  // The process id and the object's address keep panes that exist at the same time on separate
  // servers.
  socket_ = "rl-wine-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  // Beside the folder, not in it, so that the program's folder lists only what the program wrote.
  config_ = folder.parent_path() / (folder.filename().string() + ".tmux.conf");
  // No status line, so that the pane is the whole 80 by 25; the pane stays once the program ends,
  // for its exit status.
  std::ofstream(config_) << "set -g status off\nset -g remain-on-exit on\nset -g default-terminal tmux-256color\n";
  // The configuration goes with the command that starts the server, as tmux reads it only then.
  // With exec the program replaces the shell, so the pane's exit status is the program's own.
  tmux({"-f", config_.string(), "new-session", "-d", "-s", "j", "-x", std::to_string(kCols), "-y",
        std::to_string(kRows), "cd " + shell_quoted(folder.string()) + " && exec " + command});
  // A full grid of blanks, so that row and cell have something to index before the first capture.
  cells_ = parse_capture("", kRows, kCols);
}

TmuxPane::~TmuxPane() {
  tmux({"kill-server"});
  std::error_code ec;
  std::filesystem::remove(config_, ec);
}

// Runs one tmux command on this pane's server and returns what it prints. Errors are discarded: a
// command that fails without output gives an empty string.
std::string TmuxPane::tmux(const std::vector<std::string>& args) const {
  std::string command = "tmux -u -L " + shell_quoted(socket_);
  for (const std::string& a : args) command += " " + shell_quoted(a);
  command += " 2>/dev/null";
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

void TmuxPane::send(std::string_view keys, bool literal) {
  if (literal) tmux({"send-keys", "-t", "j", "-l", std::string(keys)});
  else tmux({"send-keys", "-t", "j", std::string(keys)});
}

void TmuxPane::capture() {
  // Without -N tmux would drop the spaces at the end of a line, and their background colours with
  // them.
  cells_ = parse_capture(tmux({"capture-pane", "-p", "-e", "-N", "-t", "j"}), kRows, kCols);
}

// The condition is tested before the clock, so it gets at least one fresh capture even with no
// time left. On success the cells are still those it accepted.
bool TmuxPane::wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    capture();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
}

bool TmuxPane::wait_for_text(int row, std::string_view text, std::chrono::milliseconds timeout) {
  // The parameter row hides the method of that name, hence this->.
  return wait_until([&] { return this->row(row).find(text) != std::string::npos; }, timeout);
}

std::string TmuxPane::row(int r) const {
  std::string out;
  for (const PaneCell& c : cells_[static_cast<std::size_t>(r - 1)]) out += c.text;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string TmuxPane::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += row(r) + "|\n";
  return out;
}

std::optional<int> TmuxPane::wait_exit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Prints "1 130" for a program that ended with 130; while it runs the first field is 0, and
    // the loop asks again.
    const std::string state = tmux({"display-message", "-p", "-t", "j", "#{pane_dead} #{pane_dead_status}"});
    if (state.starts_with("1 ")) return std::stoi(state.substr(2));
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(50ms);
  }
}

}  // namespace wine_e2e
