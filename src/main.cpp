// ROTALETTERINO: the command line, then the anagram workbench on the terminal it is started from,
// or in a window of its own. Built twice: the terminal program, linked statically so that it
// starts at once, and (RL_WINDOW_PROGRAM) the window program, linked with SDL2, which the
// terminal program starts for --window.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/app.h"
#include "console/console.h"
#include "app/version.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/program.h"
#include "platform/random.h"
#include "words/anagram_print.h"
#include "words/word_source.h"
#if defined(__EMSCRIPTEN__)
#include "web/page.h"
#endif

namespace {

// What the command line asks for.
struct Command {
  enum class Action { Run, Help, Version, Anagrams };
  Action action = Action::Run;
  bool window = false;
  std::string phrase;             // --anagrams: the words after the options, joined by blanks
  words::PrintOptions anagrams;
  std::optional<std::string> word_file;  // --words: the list to use in place of the usual one
};

// The options: a name and its short form, a line for --help, and what it sets. An option that
// answers and exits (--help, --version) ends the reading of the command line, as in the GNU
// tools.
struct Option {
  std::string_view name;
  std::string_view short_name;
  std::string_view help;
  void (*apply)(Command&);
};
constexpr Option kOptions[] = {
    {"--help", "-h", "show this help and exit", [](Command& c) { c.action = Command::Action::Help; }},
    {"--version", "-V", "show the name and version and exit", [](Command& c) { c.action = Command::Action::Version; }},
    {"--window", "", "run in a window of its own instead of the terminal", [](Command& c) { c.window = true; }},
};

// The options of --anagrams, each with a whole number of at least 1.
struct NumberOption {
  std::string_view name;
  std::string_view help;
  std::size_t& (*field)(Command&);
};
constexpr NumberOption kAnagramOptions[] = {
    {"--max-words", "at most N words in an anagram", [](Command& c) -> std::size_t& { return c.anagrams.limits.max_words; }},
    {"--min-length", "no word shorter than N letters", [](Command& c) -> std::size_t& { return c.anagrams.limits.min_length; }},
    {"--limit", "stop after N anagrams", [](Command& c) -> std::size_t& { return c.anagrams.max_lines; }},
};

// The options of --anagrams that take a word or a file name.
struct TextOption {
  std::string_view name;
  std::string_view value;  // what the value is, for the help
  std::string_view help;
  // Takes the value; false when it is not one the option accepts.
  bool (*apply)(Command&, std::string_view);
};
constexpr TextOption kAnagramTextOptions[] = {
    {"--order", "best|words", "best first (the default), or fewest words first",
     [](Command& c, std::string_view v) {
       if (v != "best" && v != "words") return false;
       c.anagrams.order = v == "best" ? words::Order::Best : words::Order::Words;
       return true;
     }},
    {"--words", "FILE", "the word list to use, in place of the usual one",
     [](Command& c, std::string_view v) {
       c.word_file = std::string(v);
       return !v.empty();
     }},
};

std::string usage_line() {
  std::string line = "Usage: rotaletterino";
  for (const Option& o : kOptions) line += " [" + std::string(o.name) + "]";
  line += "\n       rotaletterino --anagrams";
  for (const NumberOption& o : kAnagramOptions) line += " [" + std::string(o.name) + " N]";
  line += "\n                 ";
  for (const TextOption& o : kAnagramTextOptions) line += " [" + std::string(o.name) + " " + std::string(o.value) + "]";
  return line + " PHRASE\n";
}

std::string help_text() {
  std::string text = usage_line();
  text += "\n";
  text += app::name_and_version() + ": a keyboard-driven anagram workbench with an Italian interface,\n";
  text += "full screen in an xterm-compatible terminal of 80 columns by 25 rows.\n";
  text += "It works in the current folder: its anagram files (*.ana), text exports and\n";
  text += "file listing (dir.dir) are read and written there.\n\n";
  // Every long name in one column, the short name before it.
  const auto option_line = [&](std::string_view short_name, std::string_view name, std::string_view help) {
    std::string left = short_name.empty() ? "    " : std::string(short_name) + ", ";
    left += name;
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    text += "  " + left + std::string(help) + "\n";
  };
  for (const Option& o : kOptions) option_line(o.short_name, o.name, o.help);
  text += "\n";
  option_line("", "--anagrams PHRASE", "print every whole anagram of PHRASE, one a line, best");
  text += std::string(24, ' ') + "first, and exit; the word list is the file named by\n";
  text += std::string(24, ' ') + "--words or ROTALETTERINO_WORDS, else the program's own\n";
  text += std::string(24, ' ') + std::string(words::kVocabulary) + " (beside it or in " + std::string(words::kDataFolder) + ")\n";
  for (const NumberOption& o : kAnagramOptions) option_line("", std::string(o.name) + " N", o.help);
  for (const TextOption& o : kAnagramTextOptions)
    option_line("", std::string(o.name) + " " + std::string(o.value), o.help);
  text += "\nEvery key, file and exit status is in the manual page: man rotaletterino\n";
  text += "(doc/rotaletterino.1.in in the sources).\n";
  return text;
}

// The phrase's letters as the word list has them: capitals A-Z, the accented vowels plain;
// everything else is left out.
std::string phrase_letters(std::string_view phrase) {
  std::string out;
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    const auto c = static_cast<unsigned char>(phrase[i]);
    if (c < 0x80) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += static_cast<char>(c & ~0x20);
      continue;
    }
    // One UTF-8 character: an accented vowel folds as in the list; any other is left out.
    std::size_t end = i + 1;
    while (end < phrase.size() && (static_cast<unsigned char>(phrase[end]) & 0xC0) == 0x80) ++end;
    if (const std::optional<std::string> w = words::normal_word(std::string(phrase.substr(i, end - i)) + "a")) {
      out += w->front();
    }
    i = end - 1;
  }
  return out;
}

// Reads what follows --anagrams: its options, each with its number as the next argument or
// after '=', and the words of the phrase. On a mistake, says so in error.
void read_anagram_options(int argc, char** argv, int from, Command& c, std::string& error) {
  c.action = Command::Action::Anagrams;
  bool words_only = false;  // after "--", every argument is a word
  for (int i = from; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!words_only && arg == "--") {
      words_only = true;
      continue;
    }
    if (words_only || !arg.starts_with("-") || arg == "-") {
      if (!c.phrase.empty()) c.phrase += ' ';
      c.phrase += arg;
      continue;
    }
    std::string_view value;
    bool has_value = false;
    if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_value = true;
    }
    const NumberOption* found = nullptr;
    for (const NumberOption& o : kAnagramOptions) {
      if (o.name == arg) found = &o;
    }
    const TextOption* text_option = nullptr;
    for (const TextOption& o : kAnagramTextOptions) {
      if (o.name == arg) text_option = &o;
    }
    if (text_option != nullptr) {
      if (!has_value) {
        if (i + 1 >= argc) {
          error = "option '" + std::string(arg) + "' needs " + std::string(text_option->value);
          return;
        }
        value = argv[++i];
      }
      if (!text_option->apply(c, value)) {
        error = "option '" + std::string(arg) + "' takes " + std::string(text_option->value) + ", not '" +
                std::string(value) + "'";
        return;
      }
      continue;
    }
    if (found == nullptr) {
      error = "unknown option '" + std::string(arg) + "'";
      return;
    }
    if (!has_value) {
      if (i + 1 >= argc) {
        error = "option '" + std::string(arg) + "' needs a number";
        return;
      }
      value = argv[++i];
    }
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n == 0) {
      error = "option '" + std::string(arg) + "' needs a whole number of at least 1, not '" + std::string(value) + "'";
      return;
    }
    found->field(c) = n;
  }
  if (c.phrase.empty()) {
    error = "--anagrams needs a phrase";
  } else if (phrase_letters(c.phrase).empty()) {
    error = "--anagrams needs a phrase with letters";
  }
}

// Reads the command line; on an argument it does not know, says so in error.
Command read_command_line(int argc, char** argv, std::string& error) {
  Command c;
  for (int i = 1; i < argc && c.action == Command::Action::Run; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--anagrams") {
      read_anagram_options(argc, argv, i + 1, c, error);
      return c;
    }
    const Option* found = nullptr;
    for (const Option& o : kOptions) {
      if (o.name == arg || (!o.short_name.empty() && o.short_name == arg)) found = &o;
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

// --anagrams: every whole anagram of the phrase on standard output; 1 without a word list or
// when the output cannot be written.
int print_anagrams(const Command& c) {
  const words::Loaded loaded = words::load_words(c.word_file);
  if (loaded.problem) {
    print(stderr, "rotaletterino: " + words::problem_line(loaded) + "\n");
    return 1;
  }
  if (loaded.cut) {
    print(stderr, "rotaletterino: word list " + loaded.path + " is longer than " +
                      std::to_string(words::kReadCap >> 20) + " MiB: only its words up to there are used\n");
  }
  const std::string letters = phrase_letters(c.phrase);
  // A letter's count is kept in a byte; no phrase a person writes comes near it.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (std::count(letters.begin(), letters.end(), letter) > 255) {
      print(stderr, std::string("rotaletterino: the phrase has the letter ") + letter +
                        " more than 255 times: too long to search\n");
      return 2;
    }
  }
  words::PrintOptions options = c.anagrams;
  options.scores = &loaded.scores;
  options.question = c.phrase;
  // Two threads pay on two cores or more (the work splits by first word); more hardly do, as the
  // output is written by one.
  options.threads = std::min(2u, std::max(1u, std::thread::hardware_concurrency()));
  const bool ok = words::print_anagrams(loaded.list, letters, options, [](std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  });
  if (ok && std::fflush(stdout) == 0) return 0;
  print(stderr, std::string("rotaletterino: the anagrams could not be written: ") + std::strerror(errno) + "\n");
  return 1;
}

// The whole program on a console, and its exit status.
int run_on(console::Console& con) {
  session::Session session;
  platform::Folder folder(".");
  platform::SystemClock clock;
  platform::SplitMixRandom random;
#ifdef __EMSCRIPTEN__
  // In the page the word list is a file served beside it, fetched on the first F2.
  words::Dictionary dictionary(web::load_words);
#else
  words::Dictionary dictionary;
#endif
  session::Program p{session, con, folder, clock, random, dictionary};
  return app::exit_status(app::run_program(p, session::step::Startup{}));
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
    case Command::Action::Version: return print(stdout, app::name_and_version() + "\n");
    case Command::Action::Anagrams: return print_anagrams(command);
    case Command::Action::Run: break;
  }
#if !defined(__EMSCRIPTEN__) && !defined(RL_WINDOW_PROGRAM)
#ifdef RL_WINDOW_BUILT
  constexpr bool window_built = true;
#else
  constexpr bool window_built = false;
#endif
  if (command.window) return platform::start_window_program(argv, window_built);
#endif
  // The console is the one the program is linked with (CMakeLists.txt).
  return console::run_on_console(run_on);
}
