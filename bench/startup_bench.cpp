// Start-up and menu-move figures: the real program and the floor program, each in an 80x25 pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// One program in a pseudo-terminal, its output read by libvterm.
class Pty {
 public:
  // The emulator has the same 25 rows and 80 columns as the terminal given to the child. With two
  // different sizes, the cells read back would not match the layout the program drew.
  Pty(const std::string& binary, const std::filesystem::path& dir) {
    vt_ = vterm_new(25, 80);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    // The clock starts before the fork, so process creation and exec count towards start-up as
    // well as the program's own work.
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      // From here to _exit only the child runs. A failed chdir or exec ends it, the terminal
      // closes, and the parent sees that as -1 from read_until. _exit leaves alone the stdio
      // buffers copied from the parent.
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      // A log path set in the caller's environment would otherwise reach the measured program.
      unsetenv("RL_DEBUG_LOG");
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Pty() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
    vterm_free(vt_);
  }

  // Reads until the condition holds; the milliseconds since `from`, or -1 after 10 s.
  double read_until(const std::function<bool()>& done, Clock::time_point from) {
    for (;;) {
      // Tested before the first poll, so a condition that already holds returns at once, and again
      // after each chunk of output.
      if (done()) return ms_since(from);
      pollfd pfd{master_, POLLIN, 0};
      // The 10 s limit starts afresh on each pass, so it bounds a silence, not the whole wait.
      if (poll(&pfd, 1, 10000) <= 0) return -1;
      if (read_some() <= 0) return -1;
    }
  }
  // Reads whatever arrives within ms.
  void drain(int ms) {
    // The wait restarts after each chunk: drain(20) returns once 20 ms pass without output, or
    // when the terminal closes.
    pollfd pfd{master_, POLLIN, 0};
    while (poll(&pfd, 1, ms) > 0 && read_some() > 0) {
    }
  }

  std::string row(int r) const {
    // Rows count from 1 here and from 0 in libvterm. Empty and non-ASCII cells become blanks, so
    // the result has 80 characters and a position in it is a column.
    std::string out;
    for (int c = 0; c < 80; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
      const uint32_t ch = cell.chars[0];
      out += (ch >= 0x20 && ch < 0x7F) ? static_cast<char>(ch) : ' ';
    }
    return out;
  }
  int bg_index(int r, int c) const {
    // Row and column both count from 1. A background that is not a palette index gives -1, which
    // equals no index a caller asks for.
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
    return VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -1;
  }

  void send(std::string_view bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
  std::size_t bytes_read() const { return bytes_; }
  Clock::time_point started() const { return started_; }

 private:
  ssize_t read_some() {
    char buf[16384];
    const ssize_t n = read(master_, buf, sizeof buf);
    // Output goes through here alone, so the byte count and the emulated screen stay in step. End
    // of file and errors change neither.
    if (n > 0) {
      bytes_ += static_cast<std::size_t>(n);
      vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
    }
    return n;
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  std::size_t bytes_ = 0;
  Clock::time_point started_;
};

bool start_screen_complete(const Pty& p) {
  // The texts lie on rows 1, 7, 17 and 25, so a screen drawn only in part does not stop the clock.
  return p.row(1).find("R O T A L E T T E R I N O") != std::string::npos &&
         p.row(7).find("Nuova frase da anagrammare") != std::string::npos &&
         p.row(17).find("NON contiene") != std::string::npos &&
         p.row(25).find("(F1=HELP)") != std::string::npos;
}

double median(std::vector<double> v) {
  // Sorts a copy, so the caller's order stays. An even count takes the upper middle value: four
  // values give index 2.
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number becomes 0 and is raised to 1, so at least one run is counted.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
  const std::string program = RL_BINARY;
  const std::string floor = RL_FLOOR;
  // An empty working folder, as a first start in a new folder.
  std::string tmpl = (std::filesystem::temp_directory_path() / "rl_bench_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the path may be taken from tmpl only
  // afterwards.
  if (mkdtemp(tmpl.data()) == nullptr) return 1;
  const std::filesystem::path dir = tmpl;

  std::vector<double> start_program, start_floor, move_ms, move_bytes;
  std::size_t first_program = 0, first_floor = 0;
  for (int i = -1; i < runs; ++i) {  // run -1 warms the caches and is not counted
    {
      Pty f(floor, dir);
      // The floor program is held to the same test as the real one, so it must draw the same four
      // texts.
      const double t = f.read_until([&] { return start_screen_complete(f); }, f.started());
      if (t < 0) { std::fprintf(stderr, "the floor program did not show its screen\n"); return 1; }
      if (i >= 0) start_floor.push_back(t);
      first_floor = f.bytes_read();
      // The block ends here and the destructor kills and reaps the child, so the two programs
      // never run side by side.
      f.send("q");
    }
    {
      Pty p(program, dir);
      const double t = p.read_until([&] { return start_screen_complete(p); }, p.started());
      if (t < 0) { std::fprintf(stderr, "the program did not show its start screen\n"); return 1; }
      if (i >= 0) start_program.push_back(t);
      // Output that trails the complete screen must be read before the count is taken below, or it
      // would be added to the cost of the menu move.
      p.drain(20);
      first_program = p.bytes_read();

      const std::size_t before = p.bytes_read();
      const auto sent = Clock::now();
      // The escape sequence a terminal sends for the Down key.
      p.send("\x1b[B");
      // Both rows must have changed: row 8 to background 15 and row 7 to 0. A repaint that has
      // reached only one of them does not count as a move.
      const double m = p.read_until([&] { return p.bg_index(8, 4) == 15 && p.bg_index(7, 4) == 0; }, sent);
      if (m < 0) { std::fprintf(stderr, "DOWN did not move the menu\n"); return 1; }
      // The time is already fixed in m. This collects the rest of the repaint for the byte count.
      p.drain(20);
      if (i >= 0) {
        move_ms.push_back(m);
        move_bytes.push_back(static_cast<double>(p.bytes_read() - before));
      }
      p.send("\x03");
    }
  }
  std::filesystem::remove_all(dir);

  const double fl = median(start_floor), pr = median(start_program);
  std::printf("Start-up to the first complete start screen, 80x25, median of %d runs each, interleaved:\n", runs);
  std::printf("  floor program  %7.2f ms   (%zu bytes)\n", fl, first_floor);
  std::printf("  rotaletterino  %7.2f ms   (%zu bytes)\n", pr, first_program);
  std::printf("  ratio          %7.2f     (target: at most 1.20)\n", pr / fl);
  std::printf("Menu move (DOWN) on the start screen, median:\n");
  std::printf("  %.0f bytes written, %.2f ms from the key to the moved highlight\n", median(move_bytes), median(move_ms));
  return 0;
}
