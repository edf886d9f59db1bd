// The terminal console: raw mode, the alternate screen, frames sent as the key wait presents them, keys decoded, signals, suspend.
#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "console/device_console.h"
#include "console/kit/debug_log.h"
#include "console/kit/end_signals.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_output.h"

namespace terminal {

namespace {

// Set by the signal handlers, read by the key wait. They must be globals: a handler has no
// other way to reach the program, and it does nothing else. SIGINT, SIGTERM and SIGHUP, which end
// the program, are noted by the console kit (console/kit/end_signals.h).
std::atomic<bool> g_resized{false};    // SIGWINCH
std::atomic<bool> g_stop_asked{false};  // SIGTSTP sent from outside (kill -TSTP)
std::atomic<bool> g_continued{false};  // SIGCONT: back from a stop the program may not have seen
static_assert(std::atomic<bool>::is_always_lock_free);

// The key wait blocks in a plain read of this descriptor, with the handled signals let through.
// A handler makes it non-blocking: a read begun after a flag was set returns at once, and a read
// under way, cut short by the signal and restarted, returns at once too. The key wait takes the
// flag off again before it looks at the flags.
std::atomic<int> g_input_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
// The thread that waits for keys. A signal taken by another thread (a search's, say) is passed on
// to it, as only its own signal cuts its read short.
pthread_t g_key_thread;

extern "C" void on_signal(int sig) {
  const int saved_errno = errno;
  switch (sig) {
    case SIGWINCH: g_resized.store(true); break;
    case SIGTSTP: g_stop_asked.store(true); break;
    case SIGCONT: g_continued.store(true); break;
    default:
      console::note_end_signal(sig);
      break;
  }
  if (const int fd = g_input_fd.load(); fd >= 0) fcntl(fd, F_SETFL, O_NONBLOCK);
  if (!pthread_equal(pthread_self(), g_key_thread)) pthread_kill(g_key_thread, sig);
  errno = saved_errno;
}

// Whether a handled signal was noted and not yet acted on.
bool signal_noted() {
  return console::end_signal_pending() || g_resized.load() || g_stop_asked.load() || g_continued.load();
}
// For a wait that only its time limit ends.
bool nothing_noted() { return false; }

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};

using Millis = KeyDecoder::Millis;

// The longest the terminal is waited for to take the bytes that put it back as it was: past
// that it is not reading, and the program leaves without them.
constexpr Millis kRestoreWait{1000};
// After asking the terminal for a larger window, how long its answer (a SIGWINCH) is waited for
// before the note about the size is shown.
constexpr Millis kResizeWait{200};

Millis now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Millis{static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000};
}

timespec as_timespec(Millis ms) {
  const long long n = std::max<long long>(0, ms.count());
  return timespec{static_cast<time_t>(n / 1000), static_cast<long>((n % 1000) * 1000000)};
}

// How the terminal is taken. At the start; after the program's own suspend, when everything was
// put back and is set up anew; after a stop from outside that the program could not see coming
// (SIGSTOP), when its modes may still be on the terminal: only those that can be set twice are
// sent again, as the kitty flags and the saved title would pile up on their stacks.
enum class Entry { Start, AfterSuspend, AfterOutsideStop };

// Stops the process as the terminal's suspend key does, and returns once it is continued.
// SIGTSTP is re-raised with its default action rather than SIGSTOP sent: in a process group
// that no shell watches (orphaned) Linux discards it, and the program goes on instead of
// staying stopped with nobody to continue it.
void stop_until_continued() {
  struct sigaction ours {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // held back by the mask until the next line
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // the process stops here until SIGCONT
  // A SIGTSTP sent meanwhile waits for our own handler to be back.
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  g_stop_asked.store(false);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
}

// The SIGCONT that ended a stop the caller has just dealt with (its own suspend, or one in raw
// mode's tcsetattr from the background at the start) is forgotten, and the terminal is not set
// up a second time through its flag. Its handler ran as the process went on, before the call
// that stopped returned.
void drop_pending_continue() { g_continued.store(false); }

// Owns the terminal: raw mode before anything is sent, the signal handlers, the modes the
// program turns on, and the way back. Its destructor puts everything back as it was, on every
// way out.
class Terminal {
 public:
  // fd is written without blocking; keys are read from input_fd (the same terminal opened again,
  // blocking, or -1 where it could not be: then fd is waited on for them).
  Terminal(int fd, int input_fd, TerminalTraits traits) : fd_(fd), input_fd_(input_fd >= 0 ? input_fd : fd), traits_(traits) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    raw_ = saved_;
    raw_.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw_.c_cflag |= CS8;
    // ISIG off: CTRL+C and CTRL+Z arrive as bytes and are acted on by the key wait.
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;

    console::clear_end_signal();
    g_resized.store(false);
    g_stop_asked.store(false);
    g_continued.store(false);
    g_key_thread = pthread_self();
    reads_blocking_ = input_fd >= 0;
    if (reads_blocking_) g_input_fd.store(input_fd_);
    sigemptyset(&handled_);
    for (int s : kHandledSignals) sigaddset(&handled_, s);
    // Held back while the handlers go in, so that none runs half set up.
    sigprocmask(SIG_BLOCK, &handled_, &saved_mask_);
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
      struct sigaction sa {};
      sa.sa_handler = on_signal;
      sa.sa_flags = SA_RESTART;  // a system call a signal cuts into goes on; the key wait sees it
      sigemptyset(&sa.sa_mask);
      sigaction(kHandledSignals[i], &sa, &saved_actions_[i]);
    }
    // From here on the handled signals are let through everywhere: the key wait's read needs
    // them, and every other wait holds them back while it looks at their flags (wait_ready).
    open_mask_ = saved_mask_;
    for (int s : kHandledSignals) sigdelset(&open_mask_, s);
    sigprocmask(SIG_SETMASK, &open_mask_, nullptr);
    handlers_ = true;
    ok_ = enter(Entry::Start);
    drop_pending_continue();
  }

  ~Terminal() {
    leave();
    tcflush(fd_, TCIFLUSH);  // unread input never reaches the shell
    if (!handlers_) return;
    sigprocmask(SIG_BLOCK, &handled_, nullptr);
    g_input_fd.store(-1);
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) sigaction(kHandledSignals[i], &saved_actions_[i], nullptr);
    sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  }

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ok() const { return ok_; }
  int fd() const { return fd_; }
  int input_fd() const { return input_fd_; }
  // Whether keys are waited for in a blocking read of input_fd, which the handled signals cut short.
  bool reads_blocking() const { return reads_blocking_; }
  const TerminalTraits& traits() const { return traits_; }

  // Waits in ppoll for what pfd asks, until timeout (none: no limit), unless noted() says a
  // signal waits to be acted on: the handled signals are held back while it looks and let
  // through by ppoll alone, so none comes unseen between the two. Returns ppoll's answer, or -1
  // without waiting.
  int wait_ready(pollfd& pfd, const timespec* timeout, bool (*noted)()) {
    sigprocmask(SIG_BLOCK, &handled_, nullptr);
    const int r = noted() ? -1 : ppoll(&pfd, 1, timeout, &open_mask_);
    sigprocmask(SIG_SETMASK, &open_mask_, nullptr);
    return r;
  }

  // Raw mode on, and the modes the program needs queued to go out with the next write.
  bool enter(Entry how) {
    if (tcsetattr(fd_, TCSANOW, &raw_) != 0) return false;
    in_raw_ = true;
    // The alternate screen keeps the user's screen intact. After a stop from outside the program
    // is most likely on it still: it is left first, because entering it again would save the
    // cursor anew (xterm, libvterm) and lose where the user's own cursor stood.
    std::string setup = how == Entry::AfterOutsideStop ? "\x1b[?1049l\x1b[?1049h" : "\x1b[?1049h";
    const bool fresh = how != Entry::AfterOutsideStop;
    if (!traits_.linux_console && fresh) setup += "\x1b[22;0t";  // save the window title on xterm's stack
    setup += "\x1b[?7l\x1b[?25l";  // no autowrap, so column 80 of row 25 never scrolls; cursor hidden
    if (!traits_.linux_console) {
      // Application keypad (DECKPAM): the keypad's ENTER comes as ESC O M, where tmux would
      // otherwise send a line feed, which is CTRL+ENTER. Not on the Linux console: there it
      // would turn the keypad's arrows into digits, and its ENTER is already a carriage return.
      setup += "\x1b=";
      // Does the terminal speak the kitty keyboard protocol? And what class of terminal is it (for REP)?
      if (how == Entry::Start) setup += "\x1b[?u\x1b[c";
      if (how == Entry::AfterSuspend && kitty_speaks_) push_kitty_flags(setup);
      setup += "\x1b[>4;1m";  // xterm: report CTRL+ENTER and the like (modifyOtherKeys)
    }
    if (how == Entry::AfterSuspend) setup += title_;
    pending_output.insert(0, setup);  // goes out with the next frame, in the same write
    shown_ = false;
    return true;
  }

  // Everything back as it was before the program: colours, keyboard modes, cursor and its
  // style, the user's screen and title, the terminal's own line mode. Unread input is kept.
  void leave() {
    if (shown_ && !gone_) {
      std::string back = "\x1b[0m";
      if (kitty_pushed_) back += "\x1b[<u";  // pop our flags while still on the alternate screen
      if (traits_.linux_console) {
        back += "\x1b[?0c\x1b[H\x1b[2J";  // default cursor; no alternate screen there to leave
      } else {
        back += "\x1b[>4m\x1b[0 q";  // modifyOtherKeys and the cursor style back to the user's
      }
      back += "\x1b[?7h\x1b[?1l\x1b>\x1b[?25h\x1b[?1049l";  // autowrap, cursor keys, keypad, cursor
      if (!traits_.linux_console) back += "\x1b[23;0t";
      write_all(back, nullptr, kRestoreWait);
    }
    // Nothing shown yet (the program ended before its first frame): only the line mode to put back.
    pending_output.clear();
    kitty_pushed_ = false;
    shown_ = false;
    if (in_raw_) tcsetattr(fd_, TCSANOW, &saved_);  // TCSANOW: never waits for a terminal that stopped reading
    in_raw_ = false;
  }

  // The program may stop: it runs as a job in the terminal's foreground, under a shell that is
  // there to continue it. A program that leads its own session (started straight under a
  // terminal, or with setsid) has none, and Linux would discard the stop anyway.
  bool can_stop() const { return tcgetpgrp(fd_) == getpgrp() && getsid(0) != getpid(); }

  // The terminal answered the kitty keyboard query: ESC and CTRL+ENTER told apart without
  // guessing (kitty: disambiguate escape codes).
  void kitty_answered() {
    kitty_speaks_ = true;
    if (!kitty_pushed_) push_kitty_flags(pending_output);
  }

  void set_title(std::string title_sequence) {
    title_ = std::move(title_sequence);
    pending_output += title_;
  }

  // Writes all of bytes. The descriptor never blocks: while the terminal takes no more, the
  // wait is a ppoll that lets the handled signals through, and on_input (when given) reads what
  // was typed meanwhile, so a terminal that stopped reading never keeps CTRL+C, SIGTERM or
  // SIGHUP from ending the program. A wait cut short by one of those, or past the limit, leaves
  // the rest unwritten; the next write first cancels any sequence it broke off.
  void write_all(std::string_view bytes, const std::function<void()>* on_input,
                 std::optional<Millis> limit = std::nullopt) {
    if (gone_ || bytes.empty()) return;
    shown_ = true;
    const std::optional<Millis> give_up_at = limit ? std::optional(now_ms() + *limit) : std::nullopt;
    // CAN ends an escape sequence the terminal was left inside.
    std::string_view parts[2] = {cut_ ? std::string_view("\x18", 1) : std::string_view(), bytes};
    cut_ = true;
    for (std::string_view& part : parts) {
      while (!part.empty() && !gone_) {
        const ssize_t n = ::write(fd_, part.data(), part.size());
        if (n > 0) {
          part.remove_prefix(static_cast<std::size_t>(n));
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
          gone_ = true;  // the terminal hung up: nothing more can be shown
          break;
        }
        if (!limit && console::end_signal_pending())
          return;  // the program is ending: the frame no longer matters
        timespec timeout{};
        if (give_up_at) {
          const Millis left = *give_up_at - now_ms();
          if (left <= Millis{0}) return;
          timeout = as_timespec(left);
        }
        pollfd pfd{fd_, static_cast<short>(POLLOUT | (on_input != nullptr ? POLLIN : 0)), 0};
        // Past a limit the end of the program is already under way: only the time stops the wait.
        const int r = wait_ready(pfd, give_up_at ? &timeout : nullptr,
                                 limit ? nothing_noted : console::end_signal_pending);
        if (r > 0 && (pfd.revents & POLLIN) && on_input != nullptr) (*on_input)();
      }
    }
    cut_ = false;
  }

  // Bytes to send with the next write: set-up, title, beeps, kitty flags, a resize request.
  std::string pending_output;

 private:
  void push_kitty_flags(std::string& out) {
    out += "\x1b[>1u";
    kitty_pushed_ = true;
  }

  int fd_;
  int input_fd_;
  bool reads_blocking_ = false;
  TerminalTraits traits_;
  termios saved_{};
  termios raw_{};
  bool ok_ = false;
  bool handlers_ = false;
  bool in_raw_ = false;
  bool shown_ = false;  // set-up sent: there is something to put back
  bool gone_ = false;
  bool cut_ = false;  // a write was left unfinished
  bool kitty_speaks_ = false;
  bool kitty_pushed_ = false;
  std::string title_;  // the last title set, sent again after a suspend
  struct sigaction saved_actions_[std::size(kHandledSignals)] {};
  sigset_t saved_mask_{};
  sigset_t open_mask_{};  // the mask the program runs with: the one it found, the handled signals let through
  sigset_t handled_{};
};

// The key wait's device (console/device_console.h) on the terminal.
class TerminalConsole : public console::DeviceConsole, private console::ConsoleDevice {
 public:
  using Millis = console::ConsoleDevice::Millis;

  TerminalConsole(Terminal& term, DecoderOptions keys) : term_(term), encoder_(term.traits()), decoder_(keys) {
    attach(*this);
  }

 private:
  Millis now() override { return now_ms(); }

  void take_input() override {
    console::end_on_signal(log_);
    if (g_stop_asked.exchange(false)) {
      log("signal " + std::to_string(SIGTSTP));
      suspend();
    }
    if (g_continued.exchange(false)) {
      // Stopped by something the program could not see (SIGSTOP): the shell may have taken the
      // terminal back to its own line mode and written over the screen.
      log("continued");
      term_.enter(Entry::AfterOutsideStop);
      taken_again();
    }
    if (g_resized.exchange(false)) {
      log("resize");
      inbox().resized();
      encoder_.invalidate();
    }
  }

  // A CTRL+Z typed, when its turn among the keys comes.
  void take_turn() override { suspend(); }

  void wait(std::optional<Millis> until) override { wait_for_input(until); }

  void flush_input() override {
    tcflush(term_.fd(), TCIFLUSH);
    decoder_.clear();
  }

  void key_read(console::Key key) override {
    if (log_.on()) log("key " + console::key_name(key));
  }

  void show_title(std::string_view title) override {
    if (term_.traits().linux_console) return;
    std::string t = "\x1b]2;";
    for (char ch : title) {
      const auto b = static_cast<std::uint8_t>(ch);
      if (b < 0x20 || b == 0x7F) continue;  // nothing that could end the title string early
      if (term_.traits().utf8)
        t += console::cp437_utf8(b);
      else t += ascii_stand_in(b);
    }
    t += "\x1b\\";
    term_.set_title(std::move(t));
  }

  // CTRL+Z, or SIGTSTP from outside: the terminal as at the program's end, the process stopped,
  // and on continuing every mode back and the whole frame drawn again. Typed keys not yet read
  // stay queued.
  void suspend() {
    if (!term_.can_stop()) {
      log("suspend: no shell to continue the program");
      return;
    }
    log("suspend");
    term_.leave();
    stop_until_continued();
    drop_pending_continue();
    log("continued");
    term_.enter(Entry::AfterSuspend);
    taken_again();
  }

  // Back on the terminal after a stop: its size may have changed, its screen is not ours.
  void taken_again() {
    inbox().resized();
    encoder_.invalidate();
  }

  Size size() override {
    winsize ws{};
    // A terminal that does not say its size is taken to be large enough.
    const bool known = ioctl(term_.fd(), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0;
    encoder_.set_terminal_size(ws.ws_col, ws.ws_row);
    if (!known) return {};
    return {ws.ws_col, ws.ws_row};
  }

  std::optional<Millis> ask_size(Size now) override {
    if (!term_.traits().resizable_window) return std::nullopt;
    // Never narrower or shorter than the window already is.
    const int want_rows = std::max(now.rows, console::kRows), want_cols = std::max(now.cols, console::kCols);
    term_.pending_output += "\x1b[8;" + std::to_string(want_rows) + ";" + std::to_string(want_cols) + "t";
    log("asked for " + std::to_string(want_cols) + "x" + std::to_string(want_rows));
    return kResizeWait;
  }

  void present(const console::Screen& screen, console::BlinkClock::Phase, int beeps) override {
    term_.pending_output.append(static_cast<std::size_t>(beeps), '\a');
    const bool changed = !encoder_.valid() || screen.generation() != presented_generation_;
    if (changed || !term_.pending_output.empty()) {
      // One buffer kept from frame to frame: a key's answer costs no allocation.
      std::string& out = frame_;
      out.assign(term_.pending_output);
      term_.pending_output.clear();
      if (changed) encoder_.encode(screen, out);
      presented_generation_ = screen.generation();
      send(out);
    }
    console::end_on_signal(log_);  // a write cut short by it
  }

  void send_pending() override {
    if (term_.pending_output.empty()) return;
    std::string out;
    out.swap(term_.pending_output);
    send(out);
  }

  void send(std::string_view out) {
    // Logged before the write, so a reader of the log never takes part of a frame for all of it.
    if (log_.on()) log("out " + std::to_string(out.size()) + " bytes");
    term_.write_all(out, &on_input_);
  }

  void show_note(Size, const std::vector<std::string>& lines) override {
    std::string out;
    out.swap(term_.pending_output);
    out += "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "\r\n" : "") + lines[i];  // autowrap is off
    send(out);
    encoder_.invalidate();  // the frame is drawn whole once the window is large enough
    console::end_on_signal(log_);  // a write cut short by it
  }

  // Waits for typing, a signal, the decoder's next deadline or until, whichever comes first.
  void wait_for_input(std::optional<Millis> until) {
    std::optional<Millis> deadline = decoder_.deadline();
    if (until && (!deadline || *until < *deadline)) deadline = until;
    if (!deadline && term_.reads_blocking()) {
      // The plain read: a signal noted from here on makes it return (g_input_fd).
      if (!signal_noted()) read_input();
      return;
    }
    pollfd pfd{term_.input_fd(), POLLIN, 0};
    timespec timeout{};
    if (deadline) timeout = as_timespec(*deadline - now_ms());
    const int r = term_.wait_ready(pfd, deadline ? &timeout : nullptr, signal_noted);
    if (r < 0) return;  // a signal: its flag is looked at on the next round
    if (r == 0) {
      decoder_.advance(now_ms());
      take_events();
      return;
    }
    read_input();
  }

  // Reads what the terminal has for the program and decodes it.
  void read_input() {
    char buf[4096];
    const ssize_t n = ::read(term_.input_fd(), buf, sizeof buf);
    if (n < 0 && errno == EAGAIN && term_.reads_blocking()) {
      // A handler made the descriptor non-blocking: blocking again, before the flags are looked at.
      fcntl(term_.input_fd(), F_SETFL, 0);
      return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      log("terminal gone");
      throw console::ended_by_signal(SIGHUP);
    }
    const std::string_view bytes(buf, static_cast<std::size_t>(n));
    if (log_.on()) log("in  " + escaped(bytes));
    decoder_.feed(bytes, now_ms());
    take_events();
  }

  void take_events() {
    while (decoder_.has_event()) {
      InputEvent e = decoder_.next_event();
      switch (e.kind) {
        case InputEvent::Kind::Interrupt:
          log("key CTRL+C");
          throw console::ended_by_signal(SIGINT);
        case InputEvent::Kind::KittyFlags:
          term_.kitty_answered();
          log("kitty keyboard protocol on");
          break;
        case InputEvent::Kind::DeviceClass:
          if (repeat_from_device_class(e.value)) encoder_.allow_repeat();
          log("device class " + std::to_string(e.value));
          break;
        case InputEvent::Kind::Suspend:
          log("key CTRL+Z");
          inbox().turn();  // after the keys typed before it
          break;
        case InputEvent::Kind::Key:
          inbox().key(e.key);
          break;
      }
    }
  }

  static std::string escaped(std::string_view bytes) {
    std::string out;
    for (char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      if (b >= 0x21 && b < 0x7F && b != '\\') {
        out += ch;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
      }
    }
    return out;
  }

  void log(const std::string& line) { log_.write(line); }

  Terminal& term_;
  FrameEncoder encoder_;
  KeyDecoder decoder_;
  std::string frame_;
  std::uint64_t presented_generation_ = 0;
  console::DebugLog log_;
  // What was typed while a write waits for the terminal is read and decoded: CTRL+C still ends.
  const std::function<void()> on_input_ = [this] { read_input(); };
};

// The terminal to run on: the controlling terminal, or where there is none (a program started
// with setsid) the terminal that standard input and output are on. Opened anew either way, so
// that making it non-blocking never touches descriptors shared with the shell. Opened twice by
// the program: for output, and for keys, which is made blocking once open (the opening itself
// never waits, as it might for a serial line's carrier).
int open_terminal() {
  constexpr int kFlags = O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  int fd = ::open("/dev/tty", kFlags);
  if (fd >= 0 || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return fd;
  if (const char* name = ttyname(STDIN_FILENO); name != nullptr) fd = ::open(name, kFlags);
  if (fd < 0) fd = ::open("/proc/self/fd/0", kFlags);  // where the terminal's name is not to be found
  if (fd >= 0 && !isatty(fd)) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

}  // namespace

}  // namespace terminal

// The terminal's console: the one run_on_console (console/console.h) the program is linked with.
int console::run_on_console(const std::function<int(console::Console&)>& body) {
  using namespace terminal;
  // Before anything is opened or sent: a terminal that cannot place the cursor gets no sequence.
  const char* term_name = std::getenv("TERM");
  if (term_name == nullptr || *term_name == '\0') {
    std::fputs("rotaletterino: TERM is not set; run it in an xterm-compatible terminal\n", stderr);
    return 1;
  }
  if (std::string_view(term_name) == "dumb") {
    std::fputs("rotaletterino: TERM=dumb cannot show a full screen; run it in an xterm-compatible terminal\n", stderr);
    return 1;
  }
  const int fd = open_terminal();
  if (fd < 0) {
    std::fputs("rotaletterino: needs a terminal to run in\n", stderr);
    return 1;
  }
  // Without a second descriptor the keys are waited for on the first one.
  int input_fd = open_terminal();
  if (input_fd >= 0 && fcntl(input_fd, F_SETFL, 0) != 0) {
    ::close(input_fd);
    input_fd = -1;
  }
  console::RunEnd end;
  {
    const TerminalTraits traits = TerminalTraits::from_environment();
    Terminal term(fd, input_fd, traits);
    if (!term.ok()) {
      end.failure = "cannot put the terminal in raw mode";
    } else {
      TerminalConsole con(term, DecoderOptions{esc_delay_from(std::getenv("ESCDELAY")), traits.utf8});
      end = run_body(con, body);
    }
  }  // the terminal is restored here, before any message
  if (input_fd >= 0) ::close(input_fd);
  ::close(fd);
  return told(end);
}
