// The end-to-end harness: forkpty, libvterm as the terminal, keys in, screen and exit status out.
#include "pty_session.h"

#include "console/cp437.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef RL_BINARY
#error "RL_BINARY must name the program to run"
#endif

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;


// The terminal's palette index (ANSI order: 1 red, 4 blue) as the program's colour number.
int program_colour(const VTermColor& c, bool is_fg) {
  // libvterm marks a default colour with a flag kept beside its type, so this question comes
  // before the one about indexing. The negative results cannot equal any colour number of the
  // program: -1 is the default, -2 a direct RGB value.
  if (is_fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&c)) return -2;
  const int i = c.indexed.idx;
  // Palette entries past the first 16 are moved out of the program's range: 16 becomes 116, so it
  // can't pass for one of its colours.
  if (i > 15) return 100 + i;
  // Bits 0 and 2 change places, bits 1 and 3 stay: ANSI 1 (red) gives 4, ANSI 3 gives 6, ANSI 11
  // gives 14.
  return ((i & 1) << 2) | (i & 2) | ((i & 4) >> 2) | (i & 8);
}

std::size_t count(const std::string& hay, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

// What the stand-in shell reports when its job stops: the terminal's line mode as it found it.
struct StopReport {
  // Crosses the reports pipe as raw bytes. Both ends are forks of one process, so the layout
  // agrees.
  bool canonical;
  bool echo;
};

// A shell in the small: starts the program as a job (its own process group in the foreground of
// the terminal, or with setsid in a session of its own), reports its pid, and mirrors its exit
// status as its own. For a job, a stop is reported and answered as a shell does: the terminal
// taken back, with the shell's own line mode, and "[1]+ Stopped" written; a command byte
// continues the job, in the foreground for 'f'.
[[noreturn]] void stand_in_shell(Launch launch, char* const* argv, int reports, int commands) {
  // Left at its default, SIGTTOU would stop this process in the tcsetpgrp and tcsetattr calls it
  // makes while the job holds the foreground.
  std::signal(SIGTTOU, SIG_IGN);  // a shell hands the terminal back and forth from the background
  termios shell_modes{};
  // Read before the fork, so nothing the job does to the terminal can be in it.
  tcgetattr(STDIN_FILENO, &shell_modes);
  const pid_t program = fork();
  if (program < 0) _exit(127);
  if (program == 0) {
    if (launch == Launch::NoControllingTerminal) {
      setsid();
    } else {
      // Parent and child both set the group and the foreground, since either may run first after
      // the fork; whichever comes second repeats it without harm.
      setpgid(0, 0);
      tcsetpgrp(STDIN_FILENO, getpid());  // before the exec: the program starts in the foreground
    }
    // An ignored signal stays ignored across execv, so the default is put back for the program,
    // but only after tcsetpgrp, which needed it ignored.
    std::signal(SIGTTOU, SIG_DFL);
    execv(argv[0], argv);
    _exit(127);
  }
  if (launch == Launch::ForegroundJob) {
    setpgid(program, program);
    tcsetpgrp(STDIN_FILENO, program);
  }
  (void)!write(reports, &program, sizeof program);
  for (;;) {
    int status = 0;
    // Without WUNTRACED a stop is not reported, so outside a foreground job this returns only when
    // the program ends.
    if (waitpid(program, &status, launch == Launch::ForegroundJob ? WUNTRACED : 0) < 0) {
      if (errno == EINTR) continue;
      _exit(127);
    }
    if (WIFSTOPPED(status)) {
      tcsetpgrp(STDIN_FILENO, getpgrp());
      termios seen{};
      // The job's line mode must be read before the next call overwrites it with the shell's; it
      // is what the report carries.
      tcgetattr(STDIN_FILENO, &seen);
      tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
      static constexpr char kNotice[] = "\r\n[1]+  Stopped\r\n$ ";
      (void)!write(STDOUT_FILENO, kNotice, sizeof kNotice - 1);
      const StopReport r{(seen.c_lflag & ICANON) != 0, (seen.c_lflag & ECHO) != 0};
      (void)!write(reports, &r, sizeof r);
      char command = 0;
      // Blocks until a command byte comes; the job is not waited for meanwhile.
      if (read(commands, &command, 1) != 1) _exit(127);
      // The terminal is handed over before SIGCONT, so the job wakes already in the foreground.
      // The negative pid below reaches its whole process group, whose id is the program's pid.
      if (command == 'f') tcsetpgrp(STDIN_FILENO, program);
      kill(-program, SIGCONT);
      continue;
    }
    // Death by a signal is told as shells tell it: SIGKILL (9) gives 137.
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
}

}  // namespace

// The C entry points libvterm calls while it parses output or encodes keys. The user pointer is
// the PtySession registered with them, and the properties stored here are kept because libvterm
// reports them only as they change.
struct VTermCallbacks {
  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<PtySession*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: s->cursor_visible_ = val->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE: s->cursor_shape_ = val->number; break;
      case VTERM_PROP_ALTSCREEN: s->alt_screen_ = val->boolean != 0; break;
      case VTERM_PROP_TITLE: s->title_ = val->string != nullptr ? val->string : ""; break;
      default: break;
    }
    return 1;
  }
  static void output(const char* bytes, size_t len, void* user) {
    static_cast<PtySession*>(user)->on_output(bytes, len);
  }
};

namespace {
// Entries go by position, settermprop being the fourth. Cell contents and cursor position need no
// callback: they are asked of libvterm when wanted.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &VTermCallbacks::settermprop, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

PtySession::PtySession(SessionOptions options) : options_(std::move(options)) {
  // mkdtemp writes the unique name over the X's in place, hence the modifiable string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "rl_e2e_XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  for (const auto& [name, content] : options_.files) std::ofstream(dir_ / name, std::ios::binary) << content;

  vt_ = vterm_new(options_.rows, options_.cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VTermCallbacks::output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // The reset comes after the callbacks are set, so the cursor properties it announces reach the
  // session.
  vterm_screen_reset(screen_, 1);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(options_.rows);
  ws.ws_col = static_cast<unsigned short>(options_.cols);
  const std::string log_path = (dir_ / "debug.log").string();
  std::vector<std::string> args = {RL_BINARY};
  args.insert(args.end(), options_.args.begin(), options_.args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not grow from here on.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int reports[2] = {-1, -1};
  int commands[2] = {-1, -1};
  if (options_.launch != Launch::Direct &&
      (pipe2(reports, O_CLOEXEC) != 0 || pipe2(commands, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe failed");
  }
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (chdir(dir_.c_str()) != 0) _exit(126);
    setenv("TERM", options_.term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL and LC_CTYPE outrank LANG, so values inherited from the test's own environment would
    // defeat the UTF-8 default. The session's env is applied last and can set them again.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("RL_DEBUG_LOG", log_path.c_str(), 1);
    for (const auto& [name, value] : options_.env) {
      // An empty value removes the variable.
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
    if (options_.launch == Launch::Direct) {
      execv(RL_BINARY, argv.data());
      _exit(127);
    }
    stand_in_shell(options_.launch, argv.data(), reports[1], commands[0]);
  }
  // pump() reads until EAGAIN, and send() relies on a full terminal refusing bytes instead of
  // blocking.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  program_ = pid_;
  if (options_.launch != Launch::Direct) {
    close(reports[1]);
    close(commands[0]);
    reports_ = reports[0];
    commands_ = commands[1];
    pollfd pfd{reports_, POLLIN, 0};
    pid_t program = -1;
    // The shell writes the pid once the job is set up; ten seconds without it count as failure.
    if (poll(&pfd, 1, 10000) <= 0 || read(reports_, &program, sizeof program) != sizeof program) {
      throw std::runtime_error("the stand-in shell did not start the program");
    }
    program_ = program;
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && !exited_) {
    // The program is in a group or session of its own, so killing the shell would not end it. Only
    // pid_ is a child of this process, hence the single waitpid.
    if (program_ != pid_) kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (reports_ >= 0) close(reports_);
  if (commands_ >= 0) close(commands_);
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
  std::error_code ec;
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

void PtySession::on_output(const char* bytes, std::size_t len) {
  // During a probe the bytes libvterm makes for a key are caught for inspection, and the program
  // never sees them.
  if (probing_) {
    probe_.append(bytes, len);
    return;
  }
  // The terminal's own answers (to a device query, say) go back to the program.
  if (master_ >= 0) (void)!write(master_, bytes, len);
}

void PtySession::send(std::string_view bytes, std::chrono::milliseconds after) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // Reading while the input is full lets a program blocked on its own output go on and take
      // the rest; otherwise each side could wait for the other.
      pump(1ms);
    } else {
      // Any other error, such as a terminal closed by hang_up(), drops the remaining bytes.
      break;
    }
  }
  if (after > 0ms) pump_for(after);
}

// The one place where output is read: it waits up to the given time for the first bytes, then
// takes all there is, both into output_ and into the terminal. Screen, cursor and modes change
// only through it, so a test that doesn't pump sees a still picture.
void PtySession::pump(std::chrono::milliseconds wait) {
  if (eof_) {
    // The wait still takes its time, so that loops around pump() don't spin once the terminal is
    // closed.
    std::this_thread::sleep_for(wait);
    return;
  }
  pollfd pfd{master_, POLLIN, 0};
  if (poll(&pfd, 1, static_cast<int>(wait.count())) <= 0) return;
  char buf[8192];
  for (;;) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      output_.append(buf, static_cast<std::size_t>(n));
      vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
    eof_ = true;  // EIO: the program has closed the terminal
    break;
  }
  vterm_screen_flush_damage(screen_);
  if (options_.kitty) {
    // A kitty-capable terminal answers CSI ? u with its current flags.
    static constexpr std::string_view kQuery = "\x1b[?u";
    // Only queries that end in the bytes just read: those before were answered already.
    const std::size_t from = kitty_scan_ >= kQuery.size() - 1 ? kitty_scan_ - (kQuery.size() - 1) : 0;
    // The search starts three bytes early to catch a query split between reads: with 100 bytes
    // scanned it starts at 97, while a query at 96 was already whole and answered.
    for (std::size_t at = output_.find(kQuery, from); at != std::string::npos; at = output_.find(kQuery, at + 1)) {
      const std::string_view answer = "\x1b[?0u";
      (void)!write(master_, answer.data(), answer.size());
    }
    kitty_scan_ = output_.size();
  }
}

void PtySession::pump_for(std::chrono::milliseconds how_long) {
  // The cast to milliseconds rounds down, so the added 1ms keeps the last fraction from becoming a
  // run of zero waits.
  const auto end = Clock::now() + how_long;
  while (Clock::now() < end) pump(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()) + 1ms);
}

bool PtySession::wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so a condition met by the last pump still counts, and a zero
    // timeout tests once.
    if (condition()) return true;
    if (Clock::now() >= end) return false;
    pump(10ms);
  }
}

bool PtySession::wait_for_text(int r, std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until([&] { return row(r).find(text) != std::string::npos && all_output_read(); }, timeout);
}

bool PtySession::all_output_read() const {
  // The program logs each write it makes ("out N bytes"): once that many bytes have been read
  // here, the screen is the whole frame, not part of it.
  const std::string text = log();
  std::size_t written = 0;
  for (std::size_t at = text.find("out "); at != std::string::npos; at = text.find("out ", at + 1)) {
    // Only an "out " at the start of a log line counts, not one inside other text.
    if (at != 0 && text[at - 1] != '\n') continue;
    written += std::strtoull(text.c_str() + at + 4, nullptr, 10);
  }
  // With "out 120 bytes" and "out 30 bytes" logged, 150 bytes must have been read. An absent or
  // empty log asks for none and gives true.
  return output_.size() >= written;
}

bool PtySession::wait_for_log(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until([&] { return log().find(text) != std::string::npos; }, timeout);
}

// Read afresh at each call, as the program keeps adding to it; a file not yet there gives an empty
// string.
std::string PtySession::log() const {
  std::ifstream in(dir_ / "debug.log", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string PtySession::row(int r) const {
  std::string out;
  // Rows and columns count from 1. Trailing blanks are cut below, so a gap at the end of a row
  // can't be seen in the result, while leading ones stay.
  for (int c = 1; c <= options_.cols; ++c) out += cell(r, c).text;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

ShownCell PtySession::cell(int r, int c) const {
  VTermScreenCell vc{};
  ShownCell out;
  if (!vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &vc)) return out;
  // A cell never written holds no character; a blank stands for it so later columns keep their
  // place.
  if (vc.chars[0] == 0) out.text = " ";
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && vc.chars[i] != 0; ++i) console::append_utf8(out.text, static_cast<char32_t>(vc.chars[i]));
  out.fg = program_colour(vc.fg, true);
  out.bg = program_colour(vc.bg, false);
  out.blink = vc.attrs.blink != 0;
  out.bold = vc.attrs.bold != 0;
  return out;
}

std::string PtySession::dump() const {
  std::string out;
  for (int r = 1; r <= options_.rows; ++r) out += row(r) + "|\n";
  return out;
}

int PtySession::cursor_row() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row + 1;
}

int PtySession::cursor_col() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col + 1;
}

bool PtySession::application_cursor_keys() {
  // libvterm does not report this mode, so a key is encoded and its form tells: ESC O A in
  // application mode, ESC [ A in normal mode.
  probing_ = true;
  probe_.clear();
  vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
  probing_ = false;
  return probe_ == "\x1bOA";
}

bool PtySession::application_keypad() {
  probing_ = true;
  probe_.clear();
  vterm_keyboard_key(vt_, VTERM_KEY_KP_1, VTERM_MOD_NONE);
  probing_ = false;
  // In normal mode the same key gives a plain "1".
  return probe_ == "\x1bOq";
}

int PtySession::kitty_depth() const {
  // Pushes less pops over the whole output so far: 0 when balanced, negative when more was popped
  // than pushed.
  return static_cast<int>(count(output_, "\x1b[>1u")) - static_cast<int>(count(output_, "\x1b[<u"));
}

void PtySession::resize(int rows, int cols) {
  // row() and dump() go by these sizes. The emulated terminal is resized before the program hears
  // of it, so the redraw lands on a screen of the new size.
  options_.rows = rows;
  options_.cols = cols;
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);  // the program's process group gets SIGWINCH
}

void PtySession::signal(int sig) {
  if (program_ > 0 && !exited_) kill(program_, sig);
}

// Encoded by libvterm for the keypad mode in force and passed on through on_output().
void PtySession::press_keypad_enter() { vterm_keyboard_key(vt_, VTERM_KEY_KP_ENTER, VTERM_MOD_NONE); }

std::optional<PtySession::Stopped> PtySession::wait_stopped(std::chrono::milliseconds timeout) {
  if (reports_ < 0) return std::nullopt;
  StopReport r{};
  if (!wait_until([&] {
        pollfd pfd{reports_, POLLIN, 0};
        // The zero poll keeps the read from blocking, so wait_until() can go on pumping output
        // between tries.
        return poll(&pfd, 1, 0) > 0 && read(reports_, &r, sizeof r) == sizeof r;
      }, timeout)) {
    return std::nullopt;
  }
  pump_for(50ms);  // the notice the shell wrote
  return Stopped{r.canonical, r.echo};
}

void PtySession::continue_in_foreground() {
  if (commands_ >= 0) (void)!write(commands_, "f", 1);
}

void PtySession::hang_up() {
  if (master_ >= 0) close(master_);
  // With no descriptor left, eof_ makes pump() only sleep, and waits on the log or the exit still
  // work.
  master_ = -1;
  eof_ = true;
}

std::optional<int> PtySession::wait_exit(std::chrono::milliseconds timeout, bool read_output) {
  const auto end = Clock::now() + timeout;
  while (!exited_) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() >= end) return std::nullopt;
    if (read_output) pump(10ms);
    else std::this_thread::sleep_for(10ms);
  }
  // The last bytes the program wrote are still in the terminal's buffer.
  const auto drain_end = Clock::now() + 2s;
  while (!eof_ && Clock::now() < drain_end) pump(10ms);
  return exit_status_;
}

}  // namespace e2e
