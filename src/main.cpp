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
#include "platform/text_file.h"
#include "words/anagram_count.h"
#include "words/anagram_print.h"
#include "words/anagram_query.h"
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
  std::optional<std::string> own_file;   // --add-words: words of the user's joined to the list
  // The puzzle-maker's options: the words given (folded), the diagram, the letters taken away
  // and added ('?' any one), and whether only the number of anagrams is wanted.
  std::vector<std::string> with, without;
  std::vector<std::size_t> lengths;
  std::string drop, add;
  bool change = false;
  bool count = false;
  bool related = false;  // words related in meaning to the phrase's worth more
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

// The options of --anagrams that take no value.
struct FlagOption {
  std::string_view name;
  std::string_view help;
  void (*apply)(Command&);
};
constexpr FlagOption kAnagramFlags[] = {
    {"--count", "print only how many anagrams the other options allow", [](Command& c) { c.count = true; }},
    {"--no-names", "leave proper names and acronyms out", [](Command& c) { c.anagrams.limits.names = words::Names::LeftOut; }},
    {"--change", "anagrams with one letter changed, each line after \"X>Y: \"", [](Command& c) { c.change = true; }},
    {"--related", "words related in meaning to the phrase's first", [](Command& c) { c.related = true; }},
};

std::string phrase_letters(std::string_view phrase);

// The words of an option's value, apart at blanks and commas, each folded as the phrase is; false
// when none has a letter.
bool add_words(std::string_view value, std::vector<std::string>& into) {
  bool any = false;
  std::size_t at = 0;
  while (at < value.size()) {
    const std::size_t end = std::min(value.find_first_of(" \t,", at), value.size());
    const std::string word = phrase_letters(value.substr(at, end - at));
    if (!word.empty()) {
      into.push_back(word);
      any = true;
    }
    at = end + 1;
  }
  return any;
}

// Letters folded as the phrase's, each '?' kept; false when there is neither.
bool read_letters(std::string_view value, std::string& into) {
  std::size_t at = 0;
  while (at <= value.size()) {
    const std::size_t end = std::min(value.find('?', at), value.size());
    into += phrase_letters(value.substr(at, end - at));
    if (end < value.size()) into += '?';
    at = end + 1;
  }
  return !into.empty();
}

// A diagram: "5,4,3", "5 4 3", "(5 4 3)", with its total after '=' if wanted ("(5 4 = 9)").
bool read_lengths(std::string_view value, std::vector<std::size_t>& into) {
  into.clear();
  std::optional<std::size_t> total;
  bool after_equals = false;
  std::size_t at = 0;
  while (at < value.size()) {
    const char ch = value[at];
    if (ch == ' ' || ch == ',' || ch == '\t' || ch == '(' || ch == ')') {
      ++at;
      continue;
    }
    if (ch == '=') {
      if (after_equals || into.empty()) return false;
      after_equals = true;
      ++at;
      continue;
    }
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(value.data() + at, value.data() + value.size(), n);
    if (ec != std::errc() || n == 0 || total) return false;
    at = static_cast<std::size_t>(end - value.data());
    if (after_equals) {
      total = n;
    } else {
      into.push_back(n);
    }
  }
  std::size_t sum = 0;
  for (std::size_t n : into) sum += n;
  return !into.empty() && (!after_equals || (total && *total == sum));
}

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
    {"--add-words", "FILE", "words of your own added to the list, as common ones",
     [](Command& c, std::string_view v) {
       c.own_file = std::string(v);
       return !v.empty();
     }},
    {"--with", "WORDS", "only anagrams holding these words (again for more)",
     [](Command& c, std::string_view v) { return add_words(v, c.with); }},
    {"--without", "WORDS", "no anagram holding any of these words",
     [](Command& c, std::string_view v) { return add_words(v, c.without); }},
    {"--lengths", "5,4,3", "exactly these word lengths, shown in this order",
     [](Command& c, std::string_view v) { return read_lengths(v, c.lengths); }},
    {"--drop", "LETTERS", "anagrams with these letters taken away; ? any one",
     [](Command& c, std::string_view v) { return read_letters(v, c.drop); }},
    {"--add", "LETTERS", "anagrams with these letters added; ? any one",
     [](Command& c, std::string_view v) { return read_letters(v, c.add); }},
};

std::string usage_line() {
  std::string text = "Usage: rotaletterino";
  for (const Option& o : kOptions) text += " [" + std::string(o.name) + "]";
  text += "\n";
  // The options of --anagrams, as many a line as fit in 80 columns.
  std::string line = "       rotaletterino --anagrams";
  const auto add = [&](const std::string& part) {
    if (line.size() + 1 + part.size() > 79) {
      text += line + "\n";
      line = std::string(17, ' ');
    }
    line += " " + part;
  };
  for (const NumberOption& o : kAnagramOptions) add("[" + std::string(o.name) + " N]");
  for (const TextOption& o : kAnagramTextOptions) add("[" + std::string(o.name) + " " + std::string(o.value) + "]");
  for (const FlagOption& o : kAnagramFlags) add("[" + std::string(o.name) + "]");
  add("PHRASE");
  return text + line + "\n";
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
  for (const FlagOption& o : kAnagramFlags) option_line("", o.name, o.help);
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
    const FlagOption* flag = nullptr;
    for (const FlagOption& o : kAnagramFlags) {
      if (o.name == arg) flag = &o;
    }
    if (flag != nullptr) {
      if (has_value) {
        error = "option '" + std::string(arg) + "' takes no value";
        return;
      }
      flag->apply(c);
      continue;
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

// The letters in alphabetical order.
std::string sorted_letters(std::string letters) {
  std::sort(letters.begin(), letters.end());
  return letters;
}

// The place of a word in the list, if it is there.
std::optional<words::WordIndex> find_word(const words::WordList& list, const std::string& word) {
  for (const words::WordIndex w : list.fitting(word))
    if (list.word(w) == word) return w;
  return std::nullopt;
}

// Whether letters hold word's, counted with their multiplicity; the first letter missing when not.
std::optional<char> missing_letter(std::string& letters, std::string_view word) {
  for (char ch : word) {
    const std::size_t at = letters.find(ch);
    if (at == std::string::npos) return ch;
    letters.erase(at, 1);
  }
  return std::nullopt;
}

// The words and the diagram of the command line into the query's filter, checked against the list
// and the phrase; what makes them impossible, or nothing.
std::string read_filter(const Command& c, const words::WordList& list, words::Query& query) {
  words::AnagramFilter& filter = query.filter;
  const words::AnagramLimits& limits = c.anagrams.limits;
  for (const std::string& word : c.with) {
    const std::optional<words::WordIndex> w = find_word(list, word);
    if (!w) return "the word list has no word " + word + " (--with)";
    if (std::find(c.without.begin(), c.without.end(), word) != c.without.end())
      return word + " is given to both --with and --without";
    if (limits.names == words::Names::LeftOut && list.is_name(*w))
      return word + " is a proper name or acronym, which --no-names leaves out";
    if (word.size() < limits.min_length)
      return word + " is shorter than --min-length " + std::to_string(limits.min_length);
    filter.with.push_back(*w);
  }
  if (limits.max_words != 0 && filter.with.size() > limits.max_words)
    return "--with gives " + std::to_string(filter.with.size()) + " words, more than --max-words " +
           std::to_string(limits.max_words);
  for (const std::string& word : c.without) {
    if (const std::optional<words::WordIndex> w = find_word(list, word)) filter.without.push_back(*w);
  }
  std::sort(filter.without.begin(), filter.without.end());
  filter.lengths = c.lengths;
  if (query.variants.empty()) return {};
  // The words given must fit the letters of at least one of the pools asked for.
  const bool held = std::any_of(query.variants.begin(), query.variants.end(), [&](const words::Variant& v) {
    std::string left = v.pool;
    return std::none_of(c.with.begin(), c.with.end(), [&](const std::string& word) { return missing_letter(left, word); });
  });
  if (!held) {
    std::string left = phrase_letters(c.phrase);
    for (const std::string& word : c.with) {
      if (const std::optional<char> lack = missing_letter(left, word))
        return "the phrase cannot hold " + word + ": it has no " + std::string(1, *lack) + " left for it";
    }
    return "the phrase with its letters changed cannot hold the words of --with";
  }
  if (!filter.lengths.empty()) {
    std::string diagram;
    std::size_t total = 0;
    for (std::size_t n : filter.lengths) {
      diagram += (diagram.empty() ? "" : " ") + std::to_string(n);
      total += n;
    }
    const std::size_t phrase = query.variants.front().pool.size();
    if (total != phrase)
      return "the lengths " + diagram + " add up to " + std::to_string(total) + " letters, the phrase has " +
             std::to_string(phrase);
    if (limits.max_words != 0 && filter.lengths.size() > limits.max_words)
      return "the lengths " + diagram + " are " + std::to_string(filter.lengths.size()) +
             " words, more than --max-words " + std::to_string(limits.max_words);
    for (std::size_t n : filter.lengths) {
      if (n < limits.min_length)
        return "the lengths " + diagram + " have a word shorter than --min-length " + std::to_string(limits.min_length);
    }
    std::vector<std::size_t> left;
    if (!words::lengths_left(list, filter, left)) return "the lengths " + diagram + " have no room for the words of --with";
  }
  return {};
}

// Writes text to a stream; 0, or 1 when it could not be written (a full disk, a closed pipe).
int print(std::FILE* stream, const std::string& text) {
  const bool ok = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
  return ok ? 0 : 1;
}

// --anagrams: every whole anagram of the phrase on standard output; 1 without a word list or
// when the output cannot be written.
int print_anagrams(const Command& c) {
  const words::Loaded loaded = words::load_words(c.word_file, c.own_file);
  if (loaded.problem) {
    print(stderr, "rotaletterino: " + words::problem_line(loaded) + "\n");
    return 1;
  }
  if (loaded.own_problem) {
    print(stderr, "rotaletterino: " + words::own_problem_line(loaded) + "\n");
    return 1;
  }
  if (loaded.cut) {
    print(stderr, "rotaletterino: word list " + loaded.path + " is longer than " +
                      std::to_string(words::kReadCap >> 20) + " MiB: only its words up to there are used\n");
  }
  const std::string letters = phrase_letters(c.phrase);
  std::string error;
  std::vector<words::Variant> variants = words::variants_of(sorted_letters(letters), c.drop, c.add, c.change, error);
  // A letter's count is kept in a byte; no phrase a person writes comes near it.
  for (const words::Variant& v : variants) {
    for (char letter = 'A'; letter <= 'Z' && error.empty(); ++letter) {
      if (std::count(v.pool.begin(), v.pool.end(), letter) > 255)
        error = std::string("the phrase has the letter ") + letter + " more than 255 times: too long to search";
    }
  }
  words::Query query;
  query.print = c.anagrams;
  query.print.scores = &loaded.scores;
  query.print.question = c.phrase;
  std::vector<bool> related;
  if (c.related) {
    const words::Senses senses =
        words::load_senses(loaded.list, words::related_paths(loaded.path, platform::program_folder()));
    related = words::related_words(loaded.list, senses, c.phrase);
    query.print.related = &related;
  }
  // Two threads pay on two cores or more (the work splits by first word); more hardly do, as the
  // output is written by one.
  query.print.threads = std::min(2u, std::max(1u, std::thread::hardware_concurrency()));
  query.variants = std::move(variants);
  if (error.empty()) error = read_filter(c, loaded.list, query);
  if (!error.empty()) {
    print(stderr, "rotaletterino: " + error + "\n");
    return 2;
  }
  if (c.count) {
    std::uint64_t n = words::count_query(loaded.list, query);
    if (c.anagrams.max_lines != 0) n = std::min<std::uint64_t>(n, c.anagrams.max_lines);
    const std::string line = n == words::kMostCounted ? "at least " + std::to_string(n) : std::to_string(n);
    if (print(stdout, line + "\n") == 0) return 0;
  } else {
    const bool ok = words::print_query(loaded.list, query, [](std::string_view text) {
      return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    });
    if (ok && std::fflush(stdout) == 0) return 0;
  }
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
