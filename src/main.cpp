// ROTALETTERINO: the command line, then the anagram workbench on the terminal it is started from,
// or in a window of its own. Built twice: the terminal program, linked statically so that it
// starts at once, and (RL_WINDOW_PROGRAM) the window program, linked with SDL2, which the
// terminal program starts for --window.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/app.h"
#include "console/terminal_console.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/program.h"
#include "platform/random.h"
#ifdef RL_WINDOW_PROGRAM
#include "console/window_console.h"
#endif
#ifdef __EMSCRIPTEN__
#include "console/web_console.h"
#include "page.h"
#endif

namespace {

constexpr std::string_view kNameAndVersion = "ROTALETTERINO V 1.4";

// What the command line asks for.
struct Command {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  bool window = false;
};

// The options: a name, a line for --help, and what it sets. An option that answers and exits
// (--help, --version) ends the reading of the command line, as in the GNU tools.
struct Option {
  std::string_view name;
  std::string_view help;
  void (*apply)(Command&);
};
constexpr Option kOptions[] = {
    {"--help", "show this help and exit", [](Command& c) { c.action = Command::Action::Help; }},
    {"--version", "show the name and version and exit", [](Command& c) { c.action = Command::Action::Version; }},
    {"--window", "run in a window of its own instead of the terminal", [](Command& c) { c.window = true; }},
};

std::string usage_line() {
  std::string line = "Usage: rotaletterino";
  for (const Option& o : kOptions) line += " [" + std::string(o.name) + "]";
  return line + "\n";
}

std::string help_text() {
  std::string text = usage_line();
  text += "\n";
  text += std::string(kNameAndVersion) + ": a keyboard-driven anagram workbench with an Italian interface,\n";
  text += "full screen in an xterm-compatible terminal of 80 columns by 25 rows.\n";
  text += "It works in the current folder: its anagram files (*.ana), text exports and\n";
  text += "file listing (dir.dir) are read and written there.\n\n";
  for (const Option& o : kOptions) {
    std::string name(o.name);
    name.resize(12, ' ');
    text += "  " + name + std::string(o.help) + "\n";
  }
  text += "\nEvery key, file and exit status is in the manual page: man rotaletterino\n";
  text += "(doc/rotaletterino.1 in the sources).\n";
  return text;
}

// Reads the command line; on an argument it does not know, says so in error.
Command read_command_line(int argc, char** argv, std::string& error) {
  Command c;
  for (int i = 1; i < argc && c.action == Command::Action::Run; ++i) {
    const std::string_view arg = argv[i];
    const Option* found = nullptr;
    for (const Option& o : kOptions) {
      if (o.name == arg) found = &o;
    }
    if (found == nullptr) {
      error = (arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + std::string(arg) + "'";
      return c;
    }
    found->apply(c);
  }
  return c;
}

// Writes text to a stream; 0, or 1 when it could not be written (a full disk, a closed pipe).
int print(std::FILE* stream, const std::string& text) {
  const bool ok = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
  return ok ? 0 : 1;
}

// The whole program on a console, and its exit status.
int run_on(console::Console& con) {
  app::Session session;
  platform::Folder folder(".");
  platform::SystemClock clock;
  platform::SplitMixRandom random;
#ifdef __EMSCRIPTEN__
  // In the page the word list is a file served beside it, fetched on the first F2.
  words::Dictionary dictionary(page::load_words);
#else
  words::Dictionary dictionary;
#endif
  app::Program p{session, con, folder, clock, random, dictionary};
  return app::exit_status(app::run_program(p, app::Step::Startup));
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing here touches the terminal: --help, --version and a mistake work without one.
  std::string error;
  const Command command = read_command_line(argc, argv, error);
  if (!error.empty()) {
    print(stderr, "rotaletterino: " + error + "\n" + usage_line());
    return 2;
  }
  switch (command.action) {
    case Command::Action::Help: return print(stdout, help_text());
    case Command::Action::Version: return print(stdout, std::string(kNameAndVersion) + "\n");
    case Command::Action::Run: break;
  }
#if defined(__EMSCRIPTEN__)
  return console::run_in_page(run_on);
#elif defined(RL_WINDOW_PROGRAM)
  return console::run_in_window(run_on);
#else
#ifdef RL_WINDOW_BUILT
  constexpr bool window_built = true;
#else
  constexpr bool window_built = false;
#endif
  if (command.window) return platform::start_window_program(argv, window_built);
  return console::run_in_terminal(run_on);
#endif
}
