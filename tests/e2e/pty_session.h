// A run of the real program in a pseudo-terminal whose output a real terminal emulator (libvterm) reads.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;

// How the program is started in the terminal.
enum class Launch {
  // Straight under the terminal, as forkpty leaves it: it leads its own session, so no shell is
  // there to continue it and Linux discards any stop signal sent to it.
  Direct,
  // As a shell's foreground job: a stand-in shell (a parent in the same session, another process
  // group) gives it the terminal, waits for it with WUNTRACED, takes the terminal and its own line
  // mode back when it stops, and continues it on fg().
  ForegroundJob,
  // With setsid: in a session of its own without a controlling terminal, standard input and
  // output still on the terminal.
  NoControllingTerminal,
};

struct SessionOptions {
  std::string term = "xterm-256color";
  Launch launch = Launch::Direct;
  // Command-line arguments.
  std::vector<std::string> args;
  // Set in the program's environment after TERM and LANG=C.UTF-8; an empty value unsets.
  std::vector<std::pair<std::string, std::string>> env;
  int rows = 25;
  int cols = 80;
  // Answer the kitty keyboard query as a terminal that speaks the protocol (libvterm does not).
  bool kitty = false;
  // Files to put in the fresh working folder before the start: name and content.
  std::vector<std::pair<std::string, std::string>> files;
};

// One cell as the terminal shows it, colours in the program's own numbering (1 blue, 4 red).
struct ShownCell {
  std::string text;  // UTF-8
  int fg = -1;       // 0-15, -1 for the terminal's default
  int bg = -1;
  bool blink = false;
  bool bold = false;
};

class PtySession {
 public:
  // Starts the program (RL_BINARY) in a fresh temporary working folder. The program writes
  // its debug log to debug.log in that folder.
  explicit PtySession(SessionOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // The program's process id.
  int program_pid() const { return program_; }

  // Sends bytes as the terminal does when keys are pressed; then lets `after` pass.
  void send(std::string_view bytes, std::chrono::milliseconds after = 0ms);
  // Reads the program's output for a while.
  void pump_for(std::chrono::milliseconds how_long);
  // Reads the program's output until the condition holds; false after the timeout.
  bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);
  // Row r (1-based) contains text, and every byte the program has written so far has been read.
  bool wait_for_text(int row, std::string_view text, std::chrono::milliseconds timeout = 10s);
  // The debug log contains text (e.g. "key ESC"): the program has read and decoded that far.
  bool wait_for_log(std::string_view text, std::chrono::milliseconds timeout = 10s);

  // Row r as UTF-8, blanks at the end dropped.
  std::string row(int r) const;
  ShownCell cell(int row, int col) const;
  // The whole screen as text rows, for failure messages.
  std::string dump() const;

  int cursor_row() const;
  int cursor_col() const;
  bool cursor_visible() const { return cursor_visible_; }
  // The cursor is a full block (not an underline or a bar), as the last cursor style set it.
  bool block_cursor() const { return cursor_shape_ == 1; }
  bool alternate_screen() const { return alt_screen_; }
  const std::string& title() const { return title_; }
  // The modes as the terminal would encode keys in them.
  bool application_cursor_keys();
  bool application_keypad();
  // Kitty keyboard flags pushed and not yet popped.
  int kitty_depth() const;
  // Everything the program wrote.
  const std::string& output() const { return output_; }
  std::string log() const;
  // Every write the program has logged has been read by the terminal.
  bool all_output_read() const;

  // The terminal changes size, as when its window is resized (the program gets SIGWINCH).
  void resize(int rows, int cols);
  // Sends a signal to the program.
  void signal(int sig);
  // The keypad's ENTER, encoded by the terminal in the keypad mode the program left it in.
  void press_keypad_enter();

  // Launch::ForegroundJob: the terminal's line mode as the shell found it when the program
  // stopped, or nothing when it did not stop in time.
  struct Stopped {
    bool canonical = false;  // ICANON: lines, as the program leaves the terminal
    bool echo = false;
  };
  std::optional<Stopped> wait_stopped(std::chrono::milliseconds timeout = 10s);
  // Launch::ForegroundJob: fg, after a stop: the shell gives the terminal back and continues the job.
  void continue_in_foreground();
  // The terminal goes away, as when its window is closed: the program's side hangs up.
  void hang_up();
  // Waits for the program to end, reading its output to the last byte: its exit status, or
  // 128 + the signal that killed it; nothing after the timeout. With read_output false the
  // terminal reads nothing meanwhile, as one that has stopped reading.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 10s, bool read_output = true);

 private:
  friend struct VTermCallbacks;
  void pump(std::chrono::milliseconds wait);
  void on_output(const char* bytes, std::size_t len);

  std::filesystem::path dir_;
  SessionOptions options_;
  int master_ = -1;
  int pid_ = -1;      // the process under the terminal: the program, or the stand-in for a shell
  int program_ = -1;  // the program
  int reports_ = -1;   // the stand-in's reports: the program's pid, then its stops
  int commands_ = -1;  // to the stand-in: continue the stopped job
  bool exited_ = false;
  int exit_status_ = 0;
  bool eof_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  std::size_t kitty_scan_ = 0;
  bool probing_ = false;
  std::string probe_;
  bool cursor_visible_ = true;
  int cursor_shape_ = 1;
  bool alt_screen_ = false;
  std::string title_;
};

}  // namespace e2e
