// The terminal console: raw mode, the alternate screen, frames presented at each key wait, keys decoded, signals.
#include "console/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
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
#include <deque>
#include <exception>
#include <string>

#include "console/cp437.h"
#include "console/key_decoder.h"
#include "console/terminal_output.h"

namespace console {

namespace {

// Set by the signal handlers, read by the key wait. They must be globals: a handler has no
// other way to reach the program, and it does nothing else.
std::atomic<int> g_stop_signal{0};
std::atomic<bool> g_resized{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void on_signal(int sig) {
  if (sig == SIGWINCH) g_resized.store(true);
  else g_stop_signal.store(sig);
}

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};

KeyDecoder::Millis now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return KeyDecoder::Millis{static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000};
}

// Owns the terminal: raw mode before anything is sent, the signal handlers, and the way back.
// Its destructor puts everything back as it was, on every way out.
class Terminal {
 public:
  Terminal(int fd, TerminalTraits traits) : fd_(fd), traits_(traits) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    // ISIG off: CTRL+C arrives as a byte and ends the program through the key wait.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) return;
    raw_ = true;

    g_stop_signal.store(0);
    g_resized.store(false);
    sigset_t block;
    sigemptyset(&block);
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
      struct sigaction sa {};
      sa.sa_handler = on_signal;
      sigemptyset(&sa.sa_mask);
      sigaction(kHandledSignals[i], &sa, &saved_actions_[i]);
      sigaddset(&block, kHandledSignals[i]);
    }
    // The signals stay blocked except inside the key wait's ppoll, so none is missed between
    // checking the flags and starting to wait.
    sigprocmask(SIG_BLOCK, &block, &saved_mask_);
    wait_mask_ = saved_mask_;
    for (int s : kHandledSignals) sigdelset(&wait_mask_, s);

    std::string setup = "\x1b[?1049h";  // the alternate screen keeps the user's screen intact
    if (!traits_.linux_console) setup += "\x1b[22;0t";  // save the window title on xterm's stack
    setup += "\x1b[?7l\x1b[?25l";  // no autowrap, so column 80 of row 25 never scrolls; cursor hidden
    if (!traits_.linux_console) {
      setup += "\x1b[?u";     // does the terminal speak the kitty keyboard protocol?
      setup += "\x1b[>4;1m";  // xterm: report CTRL+ENTER and the like (modifyOtherKeys)
    }
    pending_output = setup;  // goes out with the first frame, in the same write
  }

  ~Terminal() {
    if (!raw_) return;
    std::string back;
    // Nothing shown yet (the program ended before its first frame): only the modes to put back.
    if (started_) back += "\x1b[0m";
    if (kitty_pushed && started_) back += "\x1b[<u";  // pop our flags while still on the alternate screen
    if (started_) {
      if (traits_.linux_console) {
        back += "\x1b[?0c\x1b[H\x1b[2J";  // default cursor; no alternate screen there to leave
      } else {
        back += "\x1b[>4m\x1b[0 q";  // modifyOtherKeys and the cursor style back to the user's
      }
      back += "\x1b[?7h\x1b[?1l\x1b>\x1b[?25h\x1b[?1049l";  // autowrap, cursor keys, keypad, cursor
      if (!traits_.linux_console) back += "\x1b[23;0t";
      write_all(back);
    }
    tcsetattr(fd_, TCSAFLUSH, &saved_);  // also drops unread input, so it never reaches the shell
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) sigaction(kHandledSignals[i], &saved_actions_[i], nullptr);
    sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  }

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ok() const { return raw_; }
  int fd() const { return fd_; }
  const TerminalTraits& traits() const { return traits_; }
  const sigset_t& wait_mask() const { return wait_mask_; }

  void write_all(std::string_view bytes) {
    started_ = true;
    while (!bytes.empty() && !gone_) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
      } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        continue;
      } else {
        gone_ = true;  // the terminal hung up: nothing more can be shown
      }
    }
  }

  // Bytes to send with the next write: set-up, title, beeps, kitty flags.
  std::string pending_output;
  bool kitty_pushed = false;

 private:
  int fd_;
  TerminalTraits traits_;
  termios saved_{};
  bool raw_ = false;
  bool gone_ = false;
  bool started_ = false;  // set-up sent
  struct sigaction saved_actions_[std::size(kHandledSignals)] {};
  sigset_t saved_mask_{};
  sigset_t wait_mask_{};
};

class TerminalConsole : public Console {
 public:
  explicit TerminalConsole(Terminal& term) : term_(term), encoder_(term.traits()) {
    if (const char* path = std::getenv("RL_DEBUG_LOG"); path != nullptr && *path != '\0') {
      log_ = std::fopen(path, "a");
    }
    update_size();
  }
  ~TerminalConsole() override {
    if (log_ != nullptr) std::fclose(log_);
  }

  Key wait_key() override {
    for (;;) {
      act_on_signals();
      if (g_resized.exchange(false)) {
        log("resize");
        update_size();
        encoder_.invalidate();
      }
      if (too_small_) {
        show_too_small_note();
      } else {
        present();
        if (!keys_.empty()) {
          const Key k = keys_.front();
          keys_.pop_front();
          if (log_ != nullptr) log("key " + key_name(k));
          return k;
        }
      }
      wait_for_input();
    }
  }

  void flush_keys() override {
    tcflush(term_.fd(), TCIFLUSH);
    decoder_.clear();
    keys_.clear();
  }

  void beep() override { term_.pending_output += '\a'; }

  void set_title(std::string_view title) override {
    if (term_.traits().linux_console) return;
    std::string t;
    for (char ch : title) {
      const auto b = static_cast<std::uint8_t>(ch);
      if (b < 0x20 || b == 0x7F) continue;  // nothing that could end the title string early
      if (term_.traits().utf8) t += cp437_utf8(b);
      else t += ascii_stand_in(b);
    }
    term_.pending_output += "\x1b]2;" + t + "\x1b\\";
  }

 private:
  void act_on_signals() {
    const int sig = g_stop_signal.exchange(0);
    if (sig == 0) return;
    log("signal " + std::to_string(sig));
    if (sig == SIGINT) throw ProgramEnded{ProgramEnded::Why::Interrupted, 130, SIGINT};
    throw ProgramEnded{ProgramEnded::Why::Signalled, 128 + sig, sig};
  }

  void update_size() {
    winsize ws{};
    // A terminal that does not say its size is taken to be large enough.
    too_small_ = ioctl(term_.fd(), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
                 (ws.ws_col < kCols || ws.ws_row < kRows);
    cols_ = ws.ws_col;
    rows_ = ws.ws_row;
    note_shown_ = false;
  }

  void present() {
    const bool changed = !encoder_.valid() || screen().generation() != presented_generation_;
    if (!changed && term_.pending_output.empty()) return;
    // One buffer kept from frame to frame: a key's answer costs no allocation.
    std::string& out = frame_;
    out.assign(term_.pending_output);
    term_.pending_output.clear();
    if (changed) encoder_.encode(screen(), out);
    presented_generation_ = screen().generation();
    // Logged before the write, so a reader of the log never takes part of a frame for all of it.
    if (log_ != nullptr) log("out " + std::to_string(out.size()) + " bytes");
    term_.write_all(out);
  }

  void show_too_small_note() {
    if (note_shown_) return;
    std::string out;
    out.swap(term_.pending_output);
    out += "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    out += "Finestra troppo piccola:\r\nservono 80x25, ora " + std::to_string(cols_) + "x" + std::to_string(rows_) + ".";
    if (log_ != nullptr) log("out " + std::to_string(out.size()) + " bytes");
    term_.write_all(out);
    encoder_.invalidate();  // the frame is drawn whole once the window is large enough
    note_shown_ = true;
  }

  void wait_for_input() {
    pollfd pfd{term_.fd(), POLLIN, 0};
    timespec timeout{};
    const timespec* tp = nullptr;
    if (const auto deadline = decoder_.deadline()) {
      const long long ms = std::max<long long>(0, (*deadline - now_ms()).count());
      timeout.tv_sec = static_cast<time_t>(ms / 1000);
      timeout.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
      tp = &timeout;
    }
    const int r = ppoll(&pfd, 1, tp, &term_.wait_mask());
    if (r < 0) return;  // a signal: its flag is looked at on the next round
    if (r == 0) {
      decoder_.advance(now_ms());
      take_events();
      return;
    }
    char buf[4096];
    const ssize_t n = (pfd.revents & POLLIN) ? ::read(term_.fd(), buf, sizeof buf) : 0;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      log("terminal gone");
      throw ProgramEnded{ProgramEnded::Why::Signalled, 128 + SIGHUP, SIGHUP};
    }
    const std::string_view bytes(buf, static_cast<std::size_t>(n));
    if (log_ != nullptr) log("in  " + escaped(bytes));
    decoder_.feed(bytes, now_ms());
    take_events();
  }

  void take_events() {
    while (decoder_.has_event()) {
      InputEvent e = decoder_.next_event();
      switch (e.kind) {
        case InputEvent::Kind::Interrupt:
          log("key CTRL+C");
          throw ProgramEnded{ProgramEnded::Why::Interrupted, 130, SIGINT};
        case InputEvent::Kind::KittyFlags:
          if (!term_.kitty_pushed) {
            // ESC and CTRL+ENTER told apart without guessing (kitty: disambiguate escape codes).
            term_.pending_output += "\x1b[>1u";
            term_.kitty_pushed = true;
            log("kitty keyboard protocol on");
          }
          break;
        case InputEvent::Kind::Key:
          if (!too_small_) keys_.push_back(e.key);  // nothing to type into while the note shows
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

  void log(const std::string& line) {
    if (log_ == nullptr) return;
    std::fprintf(log_, "%s\n", line.c_str());
    std::fflush(log_);
  }

  Terminal& term_;
  FrameEncoder encoder_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  std::string frame_;
  std::uint64_t presented_generation_ = 0;
  bool too_small_ = false;
  bool note_shown_ = false;
  int cols_ = 0, rows_ = 0;
  std::FILE* log_ = nullptr;
};

int exit_code_of(const ProgramEnded& e) {
  switch (e.why) {
    case ProgramEnded::Why::Interrupted: return 130;
    case ProgramEnded::Why::Signalled: return 128 + e.signal;
    default: return e.exit_code;
  }
}

}  // namespace

int run_in_terminal(const std::function<int(Console&)>& body) {
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    std::fputs("rotaletterino: needs a terminal to run in\n", stderr);
    return 1;
  }
  int code = 1;
  std::string error;
  {
    Terminal term(fd, TerminalTraits::from_environment());
    if (!term.ok()) {
      error = "cannot put the terminal in raw mode";
    } else {
      TerminalConsole con(term);
      try {
        code = body(con);
      } catch (const ProgramEnded& e) {
        code = exit_code_of(e);
      } catch (const std::exception& e) {
        error = e.what();
      } catch (...) {
        error = "unexpected failure";
      }
    }
  }  // the terminal is restored here, before any message
  ::close(fd);
  if (!error.empty()) {
    std::fprintf(stderr, "rotaletterino: %s\n", error.c_str());
    return 1;
  }
  return code;
}

}  // namespace console
