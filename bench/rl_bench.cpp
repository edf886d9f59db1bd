// Start-up, bytes per key, key-to-answer time and peak memory: the real program beside the floor, each in an 80x25 pty.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fewest_bytes.h"

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

int colour_index(const VTermColor& c, bool fg) {
  if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;  // a direct colour: never sent by either program
}

// One program in a pseudo-terminal, its output read by libvterm.
class Pty {
 public:
  Pty(const std::string& binary, const std::filesystem::path& dir) {
    vt_ = vterm_new(25, 80);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Pty*>(user)->cursor_visible_ = val->boolean != 0;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      unsetenv("RL_DEBUG_LOG");
      // RL_BENCH_WRAP runs both programs under a tool, e.g. "valgrind --tool=callgrind".
      std::vector<std::string> words;
      if (const char* wrap = std::getenv("RL_BENCH_WRAP"); wrap != nullptr) {
        std::string w;
        for (const char* c = wrap;; ++c) {
          if (*c == ' ' || *c == '\0') {
            if (!w.empty()) words.push_back(std::exchange(w, {}));
            if (*c == '\0') break;
          } else {
            w += *c;
          }
        }
      }
      words.push_back(binary);
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Pty() {
    // A second for the program to end by itself (a tool wrapped round it writes its report then).
    for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
      drain(10);
    }
    if (kill(pid_, SIGKILL) == 0) waitpid(pid_, nullptr, 0);
    close(master_);
    vterm_free(vt_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // Reads until the condition holds; false after 5 s without it.
  bool read_until(const std::function<bool()>& done) {
    while (!done()) {
      pollfd pfd{master_, POLLIN, 0};
      if (poll(&pfd, 1, 5000) <= 0 || read_some() <= 0) return false;
    }
    return true;
  }
  // Reads until nothing has arrived for ms.
  void drain(int ms) {
    pollfd pfd{master_, POLLIN, 0};
    while (poll(&pfd, 1, ms) > 0 && read_some() > 0) {
    }
  }
  // Waits for the condition, then for the output to go quiet.
  bool settle(const std::function<bool()>& done, int quiet_ms = 30) {
    const bool ok = read_until(done);
    drain(quiet_ms);
    return ok;
  }

  std::string row(int r) const {
    std::string out;
    for (int c = 0; c < 80; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
      const uint32_t ch = cell.chars[0];
      out += (ch >= 0x20 && ch < 0x7F) ? static_cast<char>(ch) : ' ';
    }
    return out;
  }
  bool shows(std::string_view text) const {
    for (int r = 1; r <= 25; ++r) {
      if (row(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
  int bg_index(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
    return colour_index(cell.bg, false);
  }

  Snapshot snapshot() const {
    Snapshot s;
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        ShownCell& out = s.cells[static_cast<std::size_t>(r * 80 + c)];
        out.ch = cell.chars[0] == 0 ? ' ' : cell.chars[0];
        out.attr = {colour_index(cell.fg, true), colour_index(cell.bg, false), cell.attrs.blink != 0,
                    cell.attrs.bold != 0};
      }
    }
    VTermState* state = vterm_obtain_state(vt_);
    VTermPos pos{};
    vterm_state_get_cursorpos(state, &pos);
    s.row = pos.row + 1;
    s.col = pos.col + 1;
    s.cursor_visible = cursor_visible_;
    VTermValue v{};
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
    s.pen.fg = colour_index(v.color, true);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
    s.pen.bg = colour_index(v.color, false);
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &v);
    s.pen.blink = v.boolean != 0;
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &v);
    s.pen.bold = v.boolean != 0;
    return s;
  }

  void send(std::string_view bytes) {
    sent_ = Clock::now();
    (void)!write(master_, bytes.data(), bytes.size());
  }
  std::size_t bytes_read() const { return bytes_; }
  Clock::time_point started() const { return started_; }
  Clock::time_point last_read() const { return last_read_; }
  Clock::time_point sent() const { return sent_; }
  pid_t pid() const { return pid_; }
  // Everything read since the last call, for the trace.
  std::string take_stream() { return std::exchange(stream_, {}); }

 private:
  ssize_t read_some() {
    char buf[16384];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      last_read_ = Clock::now();
      bytes_ += static_cast<std::size_t>(n);
      stream_.append(buf, static_cast<std::size_t>(n));
      vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
    }
    return n;
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  int master_ = -1;
  pid_t pid_ = -1;
  std::size_t bytes_ = 0;
  std::string stream_;
  Clock::time_point started_, last_read_, sent_;
};

// --- The reference encoding of a change ------------------------------------------------------

// The bytes a terse encoder needs to bring the terminal from one screen to the other: a cursor
// position for each run of changed cells, an attribute change only where it differs from the
// cell written before (the terminal's own pen for the first), the characters in UTF-8, then the
// cursor put where it shows and its visibility switched if that changed.
int reference_bytes(const Snapshot& before, const Snapshot& after) {
  int bytes = 0;
  Attr pen = before.pen;
  int cr = before.row, cc = before.col;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const auto i = static_cast<std::size_t>((r - 1) * 80 + (c - 1));
      const ShownCell& cell = after.cells[i];
      if (cell == before.cells[i]) continue;
      if (r != cr || c != cc) bytes += cup_bytes(r, c);
      bytes += sgr_bytes(pen, cell.attr);
      pen = cell.attr;
      bytes += utf8_bytes(cell.ch);
      cr = r;
      cc = c + 1;  // past column 80 nothing follows without a new position
    }
  }
  if (after.cursor_visible && (cr != after.row || cc != after.col)) bytes += cup_bytes(after.row, after.col);
  if (after.cursor_visible != before.cursor_visible) bytes += 6;  // CSI ? 25 h / l
  return bytes;
}

// --- One key and its answer ------------------------------------------------------------------

struct Answer {
  double ms = 0;            // from the key to the last byte of the answer
  std::size_t bytes = 0;    // written by the program
  int reference = 0;        // the reference encoding of the same change
  std::string stream;       // the bytes themselves
  double cpu_us = 0;        // processor time the program spent on it, kernel included
  Snapshot before, after;   // the terminal's screen before the key and once answered
};

// The processor time a process has run so far, in microseconds (the scheduler's own count).
double cpu_us(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns / 1000.0;
}

constexpr int kQuietMs = 15;  // the answer is over once nothing more arrives for this long

// Sends a key and reads the answer: until the screen shows the change, then until quiet.
bool answer_key(Pty& p, std::string_view key, const std::function<bool()>& done, Answer& a) {
  const Snapshot before = p.snapshot();
  p.take_stream();
  const std::size_t from = p.bytes_read();
  const double cpu_before = cpu_us(p.pid());
  p.send(key);
  if (!p.read_until([&] { return p.bytes_read() > from && done(); })) return false;
  p.drain(kQuietMs);
  a.ms = ms_between(p.sent(), p.last_read());
  a.bytes = p.bytes_read() - from;
  a.before = before;
  a.after = p.snapshot();
  a.reference = reference_bytes(before, a.after);
  a.stream = p.take_stream();
  a.cpu_us = cpu_us(p.pid()) - cpu_before;
  return true;
}

bool start_screen_complete(const Pty& p) {
  return p.row(1).find("R O T A L E T T E R I N O") != std::string::npos &&
         p.row(7).find("Nuova frase da anagrammare") != std::string::npos &&
         p.row(17).find("NON contiene") != std::string::npos &&
         p.row(25).find("(F1=HELP)") != std::string::npos;
}

// The peak resident set of a running process, in KiB.
long peak_rss_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}
double median(const std::vector<double>& v) { return percentile(v, 0.5); }

std::string escaped(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0x1b) {
      out += "\\e";
    } else if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

// The phrase typed on the way to the workbench; its letters are then typed one by one.
constexpr std::string_view kPhrase = "la vispa teresa avea tra l erbetta a volo sorpresa gentil farfalletta";
constexpr int kMenuMoves = 30;  // a multiple of three: the highlight ends where it started
constexpr int kLetters = 40;

struct Figures {
  std::vector<double> start_floor, start_program;
  // Key times, each program key taken right after a floor key, so both see the same machine.
  std::vector<double> floor_menu_ms, menu_ms, floor_letter_ms, letter_ms;
  std::vector<double> floor_cpu, menu_cpu, letter_cpu;  // processor time per key, microseconds
  // Each run's median processor time per menu move over the floor's median per key in that run.
  std::vector<double> cpu_ratios;
  // RL_BENCH_AGAINST: another build's processor time per menu move, its moves in turn with the
  // program's, and each run's median of it over the floor's and over the program's.
  std::vector<double> other_cpu, other_ratios, other_to_program;
  std::size_t first_floor = 0, first_program = 0;
  std::size_t floor_key_bytes = 0;
  // Bytes summed over every counted answer; one answer of each kind kept for the trace.
  struct Bytes {
    double bytes = 0, reference = 0;
    int answers = 0;
    void add(const Answer& a) {
      bytes += static_cast<double>(a.bytes);
      reference += a.reference;
      ++answers;
    }
  };
  Bytes menu_bytes, letter_bytes, help_bytes, start_help_bytes;
  Answer menu, letter, help_open, help_close, start_help_open, start_help_close;
  long rss_floor = 0, rss_program = 0;
};

bool fail(const char* what) {
  std::fprintf(stderr, "rl_bench: %s\n", what);
  return false;
}

// The floor's answer to one key: the highlight moves to the other of its first two entries.
bool floor_key(Pty& fl, Figures& f, std::vector<double>* times) {
  const int lit = fl.bg_index(7, 4) == 15 ? 8 : 7;
  Answer a;
  if (!answer_key(fl, "x", [&] { return fl.bg_index(lit, 4) == 15; }, a)) return fail("the floor did not answer a key");
  if (times != nullptr) {
    times->push_back(a.ms);
    f.floor_cpu.push_back(a.cpu_us);
  }
  f.floor_key_bytes = a.bytes;
  return true;
}

// The k-th DOWN on a build's start menu: the highlight moves on among its three entries.
bool menu_move(Pty& p, int k, Answer& a) {
  const int lit = 7 + (k + 1) % 3;
  return answer_key(p, "\x1b[B", [&] { return p.bg_index(lit, 4) == 15; }, a);
}

// The other build's DOWN on its start menu, where RL_BENCH_AGAINST names one.
bool other_key(Pty* other, int k, bool counted, Figures& f) {
  if (other == nullptr) return true;
  Answer a;
  if (!menu_move(*other, k, a)) return fail("DOWN did not move the other build's menu");
  if (counted) f.other_cpu.push_back(a.cpu_us);
  return true;
}

// One run: the floor and the program started one after the other (each start timed), then keys
// to the two in turn, then their peak memory.
// Keys to the floor and the program in turn: menu moves, help, the workbench letters, help.
bool keys(Pty& fl, Pty& p, Pty* other, bool counted, Figures& f) {
  // Menu moves: DOWN, three entries round.
  for (int k = 0; k < kMenuMoves; ++k) {
    // The floor's key goes first on even keys, second on odd ones; the other build's the other way
    // round, so that neither gains from its place in the turn.
    if (k % 2 == 0 && !floor_key(fl, f, counted ? &f.floor_menu_ms : nullptr)) return false;
    if (k % 2 == 1 && !other_key(other, k, counted, f)) return false;
    Answer a;
    if (!menu_move(p, k, a)) return fail("DOWN did not move the menu");
    if (k % 2 == 1 && !floor_key(fl, f, counted ? &f.floor_menu_ms : nullptr)) return false;
    if (k % 2 == 0 && !other_key(other, k, counted, f)) return false;
    if (counted) {
      f.menu_ms.push_back(a.ms);
      f.menu_cpu.push_back(a.cpu_us);
      f.menu_bytes.add(a);
    }
    f.menu = a;
  }
  // Help on the start menu, then back.
  if (!answer_key(p, "\x1bOP", [&] { return p.shows("Premi un tasto per tornare"); }, f.start_help_open)) {
    return fail("F1 did not open help on the start menu");
  }
  if (!answer_key(p, "x", [&] { return start_screen_complete(p); }, f.start_help_close)) {
    return fail("a key did not close help on the start menu");
  }

  // To the workbench: a new phrase, typed, then "Anagramma la frase".
  p.send("\r");
  if (!p.settle([&] { return !start_screen_complete(p); })) return fail("ENTER did not leave the start menu");
  p.send(kPhrase);
  p.send("\r");
  if (!p.settle([&] { return p.shows("Anagramma la frase"); })) return fail("no phrase menu");
  p.send("\r");
  if (!p.settle([&] { return p.shows("INSERT/CANC"); })) return fail("no workbench");

  // Letters of the phrase, in order: each is taken from the residue into the anagram.
  std::string letters;
  for (char c : kPhrase) {
    if (c != ' ') letters += c;
  }
  std::string shown = letters.substr(0, kLetters);  // as the anagram shows them, in capitals
  for (char& c : shown) c = static_cast<char>(c - 'a' + 'A');
  for (int k = 0; k < kLetters; ++k) {
    if (k % 2 == 0 && !floor_key(fl, f, counted ? &f.floor_letter_ms : nullptr)) return false;
    const Snapshot before = p.snapshot();
    Answer a;
    const char key[2] = {letters[static_cast<std::size_t>(k)], 0};
    if (!answer_key(p, key, [&] { return p.snapshot().cells != before.cells; }, a)) {
      return fail("a letter on the workbench had no answer");
    }
    if (k % 2 == 1 && !floor_key(fl, f, counted ? &f.floor_letter_ms : nullptr)) return false;
    if (counted) {
      f.letter_ms.push_back(a.ms);
      f.letter_cpu.push_back(a.cpu_us);
      f.letter_bytes.add(a);
    }
    if (k == kLetters / 2) f.letter = a;  // one from the middle, the anagram half built
  }
  if (p.row(6).find(shown) == std::string::npos) return fail("the letters are not in the anagram");
  // Help on the workbench, then back.
  if (!answer_key(p, "\x1bOP", [&] { return p.shows("Premi un tasto per tornare"); }, f.help_open)) {
    return fail("F1 did not open help on the workbench");
  }
  if (!answer_key(p, "x", [&] { return p.shows("INSERT/CANC"); }, f.help_close)) {
    return fail("a key did not close help on the workbench");
  }
  if (counted) {
    f.start_help_bytes.add(f.start_help_open);
    f.start_help_bytes.add(f.start_help_close);
    f.help_bytes.add(f.help_open);
    f.help_bytes.add(f.help_close);
    f.rss_floor = std::max(f.rss_floor, peak_rss_kib(fl.pid()));
    f.rss_program = std::max(f.rss_program, peak_rss_kib(p.pid()));
  }
  p.send("\x03");
  fl.send("q");
  return true;
}

bool run(const std::filesystem::path& dir, bool counted, bool floor_first, Figures& f) {
  // Started one after the other, never together; which goes first alternates from run to run.
  std::optional<Pty> fl, p;
  double t_floor = 0, t_program = 0;
  for (int turn = 0; turn < 2; ++turn) {
    if ((turn == 0) == floor_first) {
      fl.emplace(RL_FLOOR, dir);
      if (!fl->read_until([&] { return start_screen_complete(*fl); })) return fail("the floor program did not show its screen");
      t_floor = ms_between(fl->started(), fl->last_read());
      fl->drain(20);
      f.first_floor = fl->bytes_read();
    } else {
      p.emplace(RL_BINARY, dir);
      if (!p->read_until([&] { return start_screen_complete(*p); })) return fail("the program did not show its start screen");
      t_program = ms_between(p->started(), p->last_read());
      p->drain(20);
      f.first_program = p->bytes_read();
    }
  }
  if (counted) {
    f.start_floor.push_back(t_floor);
    f.start_program.push_back(t_program);
  }
  if (std::getenv("RL_BENCH_START_ONLY") != nullptr) {
    p->send("\x03");
    fl->send("q");
    return true;
  }
  std::optional<Pty> other;
  if (const char* against = std::getenv("RL_BENCH_AGAINST"); against != nullptr && *against != '\0') {
    other.emplace(against, dir);
    if (!other->read_until([&] { return start_screen_complete(*other); })) return fail("the other build did not start");
    other->drain(20);
  }
  const std::size_t floor_from = f.floor_cpu.size(), menu_from = f.menu_cpu.size(), other_from = f.other_cpu.size();
  if (!keys(*fl, *p, other ? &*other : nullptr, counted, f)) return false;
  if (other) other->send("\x03");
  auto since = [](const std::vector<double>& v, std::size_t from) {
    return std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(from), v.end());
  };
  if (counted) {
    const double floor_key = median(since(f.floor_cpu, floor_from)), menu_key = median(since(f.menu_cpu, menu_from));
    f.cpu_ratios.push_back(menu_key / floor_key);
    if (other) {
      const double other_key = median(since(f.other_cpu, other_from));
      f.other_ratios.push_back(other_key / floor_key);
      f.other_to_program.push_back(other_key / menu_key);
    }
  }
  return true;
}

void trace(const Figures& f, const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return;
  auto put = [out](const char* name, const Answer& a) {
    std::fprintf(out, "%s: %zu bytes, reference %d\n%s\n\n", name, a.bytes, a.reference, escaped(a.stream).c_str());
  };
  put("menu move", f.menu);
  put("workbench letter", f.letter);
  put("help opened (workbench)", f.help_open);
  put("help closed (workbench)", f.help_close);
  put("help opened (start menu)", f.start_help_open);
  put("help closed (start menu)", f.start_help_close);
  std::fclose(out);
}

const char* verdict(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  // An empty working folder, as a first start in a new folder.
  std::string tmpl = (std::filesystem::temp_directory_path() / "rl_bench_XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return 1;
  const std::filesystem::path dir = tmpl;

  Figures f;
  bool ok = true;
  for (int i = -1; i < runs && ok; ++i) {  // run -1 warms the caches and is not counted
    ok = run(dir, i >= 0, i % 2 == 0, f);
    // The program leaves no file behind in this walk; the folder stays empty for the next start.
  }
  std::filesystem::remove_all(dir);
  if (!ok) return 1;
  if (const char* path = std::getenv("RL_BENCH_TRACE"); path != nullptr && *path != '\0') trace(f, path);

  const double sf = median(f.start_floor), sp = median(f.start_program);
  std::printf("ROTALETTERINO beside the floor program, 80x25 pty, %d runs of each, interleaved\n\n", runs);
  std::printf("%-44s %10s %10s %7s  %s\n", "figure", "floor", "program", "ratio", "target");
  // The ratio of each run's pair, started one right after the other: less moved by the machine's
  // load than the ratio of the medians.
  std::vector<double> ratios;
  for (std::size_t i = 0; i < f.start_floor.size(); ++i) ratios.push_back(f.start_program[i] / f.start_floor[i]);
  const double start_ratio = median(ratios);
  std::printf("%-44s %7.2f ms %7.2f ms %7.2f\n", "launch to complete start screen (median)", sf, sp, sp / sf);
  std::printf("%-44s %29.2f  <= 1.00 %s  (p25 %.2f, p75 %.2f)\n", "  ratio within each run, median", start_ratio,
              verdict(start_ratio <= 1.0), percentile(ratios, 0.25), percentile(ratios, 0.75));

  if (std::getenv("RL_BENCH_SPREAD") != nullptr) {
    for (const auto* v : {&f.start_floor, &f.start_program}) {
      std::printf("    min %.2f p25 %.2f p50 %.2f p75 %.2f max %.2f\n", percentile(*v, 0), percentile(*v, 0.25),
                  percentile(*v, 0.5), percentile(*v, 0.75), percentile(*v, 1));
    }
  }
  if (std::getenv("RL_BENCH_START_ONLY") != nullptr) return 0;

  // Per answer for the keys, per open-and-close for help (two answers each).
  auto bytes_row = [](const char* name, const Figures::Bytes& b, int per) {
    const double n = static_cast<double>(b.answers) / per;
    const double r = b.bytes / b.reference;
    std::printf("%-44s %10.1f %10.1f %7.3f  <= 1.20 %s\n", name, b.reference / n, b.bytes / n, r, verdict(r <= 1.2));
  };
  std::printf("\n%-44s %10s %10s\n", "bytes written (mean of all counted)", "reference", "program");
  bytes_row("menu move (DOWN)", f.menu_bytes, 1);
  bytes_row("workbench letter", f.letter_bytes, 1);
  bytes_row("help opened and closed, workbench (F1, key)", f.help_bytes, 2);
  bytes_row("help opened and closed, start menu", f.start_help_bytes, 2);

  auto time_rows = [](const char* name, const std::vector<double>& floor, const std::vector<double>& v) {
    const double fm = median(floor), f95 = percentile(floor, 0.95);
    const double m = median(v), p = percentile(v, 0.95);
    std::printf("%-44s %7.3f ms %7.3f ms %7.2f  <= 1.20 %s\n", (std::string(name) + ", median").c_str(), fm, m, m / fm,
                verdict(m / fm <= 1.2));
    std::printf("%-44s %7.3f ms %7.3f ms %7.2f  <= 1.20 %s\n", (std::string(name) + ", 95th percentile").c_str(), f95,
                p, p / f95, verdict(p / f95 <= 1.2));
    if (std::getenv("RL_BENCH_SPREAD") != nullptr) {
      for (const auto* s : {&floor, &v}) {
        std::printf("    min %.3f p10 %.3f p25 %.3f p50 %.3f p75 %.3f p90 %.3f max %.3f\n", percentile(*s, 0),
                    percentile(*s, 0.1), percentile(*s, 0.25), percentile(*s, 0.5), percentile(*s, 0.75),
                    percentile(*s, 0.9), percentile(*s, 1));
      }
    }
  };
  std::printf("\n%-44s %10s %10s   (%zu keys of each; the floor answers each key with %zu bytes in one write)\n",
              "key to last byte of the answer", "floor", "program", f.menu_ms.size() + f.letter_ms.size(),
              f.floor_key_bytes);
  time_rows("menu move", f.floor_menu_ms, f.menu_ms);
  time_rows("workbench letter", f.floor_letter_ms, f.letter_ms);

  std::printf("%-44s %7.1f us %7.1f us            (menu move)\n", "processor time per key, median", median(f.floor_cpu),
              median(f.menu_cpu));
  std::printf("%-44s %10s %7.1f us            (workbench letter)\n", "", "", median(f.letter_cpu));
  const double cpu_ratio = median(f.cpu_ratios);
  std::printf("%-44s %29.2f  <= 1.10 %s  (p25 %.2f, p75 %.2f)\n", "  menu move's ratio within each run, median", cpu_ratio,
              verdict(cpu_ratio <= 1.1), percentile(f.cpu_ratios, 0.25), percentile(f.cpu_ratios, 0.75));
  if (!f.other_cpu.empty()) {
    std::printf("%-44s %18.1f us %10.2f  (p25 %.2f, p75 %.2f)\n", "  the other build (RL_BENCH_AGAINST), to floor",
                median(f.other_cpu), median(f.other_ratios), percentile(f.other_ratios, 0.25),
                percentile(f.other_ratios, 0.75));
    std::printf("%-44s %29.2f  (p25 %.2f, p75 %.2f)\n", "  the other build over the program", median(f.other_to_program),
                percentile(f.other_to_program, 0.25), percentile(f.other_to_program, 0.75));
  }

  const double diff_mib = static_cast<double>(f.rss_program - f.rss_floor) / 1024.0;
  std::printf("\n%-44s %7ld KiB %6ld KiB %+6.2f MiB <= 2 MiB %s\n", "peak resident set (VmHWM)", f.rss_floor,
              f.rss_program, diff_mib, verdict(diff_mib <= 2.0));
  std::printf("\nfirst frame: floor %zu bytes, program %zu bytes\n", f.first_floor, f.first_program);

  // Whole screens: the program beside the reference and the fewest bytes any encoding of the
  // usual sequences could send (the last run's answers; one beep, where the screen sounds one, is
  // the program's and not the screen's).
  std::printf("\n%-44s %9s %9s %9s %9s  %s\n", "one answer (the last run's)", "reference", "program", "fewest",
              "+REP, HT", "target");
  struct Whole {
    const char* name;
    const Answer* answer;
    double target;  // a ratio to the reference, 0 for none
  };
  const Whole wholes[] = {
      {"menu move (DOWN)", &f.menu, 0},
      {"workbench letter", &f.letter, 0},
      {"help opened from the start menu", &f.start_help_open, 0.6},
      {"help closed to the start menu", &f.start_help_close, 0.6},
      {"help opened on the workbench", &f.help_open, 0},
      {"help closed to the workbench", &f.help_close, 0},
  };
  for (const Whole& w : wholes) {
    const Answer& a = *w.answer;
    const int fewest = fewest_bytes(a.before, a.after);
    const int fewest_more = fewest_bytes(a.before, a.after, {.repeat = true, .tabs = true});
    std::printf("%-44s %9d %9zu %9d %9d", w.name, a.reference, a.bytes, fewest, fewest_more);
    // The program's encoder uses only the sequences the search weighs (without REP here): fewer
    // bytes from it would mean the search missed a way.
    if (static_cast<int>(a.bytes) < fewest) std::printf("  (below the fewest: the search is wrong)");
    if (w.target > 0) {
      const double most = w.target * a.reference;
      std::printf("  <= %.0f %s%s", most, verdict(static_cast<double>(a.bytes) <= most),
                  fewest_more > most ? " (no encoding reaches it)" : "");
    }
    std::printf("\n");
  }
  return 0;
}
