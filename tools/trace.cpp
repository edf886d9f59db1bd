// Behaviour trace: drives the whole program on the scripted console with seeded random keys in
// a folder of anagram files and prints one hash over everything the user could observe: every
// presented screen (text, colours, blink, cursor), the beeps, the window title, and the names
// and bytes of every file in the folder at every key wait. A change of design must leave the
// hashes in tools/trace_hashes.txt as they are.
//
// Usage: trace [--keys N] [SEED...]        prints "seed keys hash" per seed
//        trace --check tools/trace_hashes.txt   exits 1 when a recorded hash differs
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "console/keys.h"
#include "console/scripted_console.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"
#include "words/anagram_worker.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a over everything fed to it.
class Hash {
 public:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 1099511628211ULL;
    }
  }
  void text(std::string_view s) {
    number(s.size());
    bytes(s.data(), s.size());
  }
  void number(std::uint64_t v) { bytes(&v, sizeof v); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ULL;
};

// The keys the trace can press, in its own terms, so that the generator stays the same whatever
// type the program gives its keys.
enum class Press {
  Enter, Escape, F1, F2, Up, Down, Left, Right, Home, End, Delete, Insert, Backspace, CtrlLeft,
  CtrlRight, PageUp, PageDown, CtrlEnter, F3, F4,
};

console::Key key_of(Press k) {
  using namespace console;
  switch (k) {
    case Press::Enter: return KeyName::Enter;
    case Press::Escape: return KeyName::Escape;
    case Press::F1: return KeyName::F1;
    case Press::F2: return KeyName::F2;
    case Press::F3: return KeyName::F3;
    case Press::F4: return KeyName::F4;
    case Press::Up: return KeyName::Up;
    case Press::Down: return KeyName::Down;
    case Press::Left: return KeyName::Left;
    case Press::Right: return KeyName::Right;
    case Press::Home: return KeyName::Home;
    case Press::End: return KeyName::End;
    case Press::Delete: return KeyName::Delete;
    case Press::Insert: return KeyName::Insert;
    case Press::Backspace: return KeyName::Backspace;
    case Press::CtrlLeft: return KeyName::CtrlLeft;
    case Press::CtrlRight: return KeyName::CtrlRight;
    case Press::PageUp: return KeyName::PageUp;
    case Press::PageDown: return KeyName::PageDown;
    case Press::CtrlEnter: return KeyName::CtrlEnter;
  }
  return {};
}

console::Key char_key(char c) { return console::Key::of_byte(c); }

// A scratch folder with the fixture files, removed at the end.
class Scratch {
 public:
  Scratch() {
    // In memory where the machine has it: the program syncs every file it writes.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string templ = (base / "rl-trace-XXXXXX").string();
    if (!::mkdtemp(templ.data())) {
      std::perror("mkdtemp");
      std::exit(2);
    }
    path_ = templ;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path path_;
};

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives every file that changed since the last key wait a last-change time of its own from a
// logical clock, so that "newest first" orders the same way on every run whatever the file
// system's timestamp resolution. A renamed file keeps its time, as a rename does. Also keeps the
// hash of each file's bytes, read again only when the file's status change time moved.
class Stamps {
 public:
  explicit Stamps(const fs::path& dir) : dir_(dir) {}
  // The name and a hash of the bytes of every entry, sorted by name.
  std::vector<std::pair<std::string, std::uint64_t>> update() {
    ++tick_;
    std::vector<std::pair<std::string, std::uint64_t>> listing;
    std::map<ino_t, Known> now;  // a file gone lets its inode number be taken by a new one
    for (const auto& e : fs::directory_iterator(dir_)) {
      struct stat st {};
      if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        listing.emplace_back(e.path().filename().string(), 0);
        continue;
      }
      auto it = seen_.find(st.st_ino);
      Known known = it != seen_.end() ? it->second : Known{};
      const bool changed = known.time == 0 || known.ctime_sec != st.st_ctim.tv_sec ||
                           known.ctime_nsec != st.st_ctim.tv_nsec;
      if (changed) {
        Hash h;
        h.text(read_all(e.path()));
        if (known.time == 0 || known.content != h.value()) known.time = tick_;
        known.content = h.value();
        const timespec times[2] = {{known.time + 1'000'000'000, 0}, {known.time + 1'000'000'000, 0}};
        ::utimensat(AT_FDCWD, e.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
        struct stat after {};
        ::lstat(e.path().c_str(), &after);
        known.ctime_sec = after.st_ctim.tv_sec;
        known.ctime_nsec = after.st_ctim.tv_nsec;
      }
      now[st.st_ino] = known;
      listing.emplace_back(e.path().filename().string(), known.content);
    }
    seen_ = std::move(now);
    std::sort(listing.begin(), listing.end());
    return listing;
  }

 private:
  struct Known {
    long time = 0;
    std::uint64_t content = 0;
    long ctime_sec = 0;
    long ctime_nsec = 0;
  };
  fs::path dir_;
  long tick_ = 0;
  std::map<ino_t, Known> seen_;
};

struct Outcome {
  std::map<std::string, long> reached;  // how often each screen was waiting, to show the depth
  std::uint64_t hash = 0;
  long keys = 0;
  long waits = 0;
  long runs = 0;
};

// Whether the workbench waits for a key: its key-help box on row 10, the title bar on row 25.
bool workbench_waiting(const console::Screen& s) {
  return s.row_text(10).rfind("Tasti in modo", 0) == 0 && s.row_text(25).substr(42, 9) == "(F1=HELP)";
}

Outcome trace(std::uint64_t seed, long key_count, std::FILE* dump = nullptr) {
  Scratch dir;
  dir.write("prova.ana", "\"CIAO MONDO\"\r\n\"DOMANI COO\"\r\n\"MODA + CINOO\"\r\n");
  dir.write("Roma.ANA", "\"ROMA\"\r\n\"ORMA\"\r\n\"MORA\"\r\n");
  dir.write("vuoto.ana", "");
  dir.write("rotto.ana", "\"Ciao\"\r\n");
  dir.write("lista.ana", "\"AMOR\"\r\n\"ROMA\"\r\n\"RAMO\"\r\n\"OR + AM\"\r\n\"MORA\"\r\n\"ORAM\"\r\n"
                         "\"MAOR\"\r\n\"ARMO\"\r\n\"OMAR\"\r\n\"RAOM\"\r\n");
  dir.write("note.txt", "non un file di anagrammi\r\n");
  Stamps stamps(dir.path());
  stamps.update();

  // The engine's output is fixed by the standard, a distribution's is not: the mapping to 0-99 is
  // the trace's own, so that every standard library draws the same keys.
  std::mt19937_64 gen(seed);
  const auto percent = [](std::mt19937_64& g) { return static_cast<int>(g() % 100); };
  const std::vector<Press> commands = {
      Press::Enter,  Press::Escape, Press::F1,       Press::Up,        Press::Down,     Press::Left,
      Press::Right,  Press::Home,   Press::End,      Press::Delete,    Press::Insert,   Press::Backspace,
      Press::CtrlLeft, Press::CtrlRight, Press::PageUp, Press::PageDown, Press::CtrlEnter, Press::F2,
      Press::F3,     Press::F4,
  };
  const std::string common = "AEIOUCRMNDSTLaeioucrmndstl ";
  static const char* const answers[] = {"prova", "$", "$$", "nuovo1", "x y", "", "roma", "vuoto",
                                        "rotto", "lista", "troppolungo", "nuovo2", "a"};

  console::ScriptedConsole con;
  session::Session session;
  platform::Folder folder(dir.path().string());
  platform::FixedClock clock{9, 30, 5, 3, 21, 2026};
  platform::SplitMixRandom rnd;
  // A word list of the trace's own, so that the hints never depend on the machine's.
  words::Dictionary dictionary = words::dictionary_of(
      "ciao\nmondo\ndomani\nmoda\nroma\namor\nramo\nora\nnoi\ncasa\ncane\nrane\nsole\nmare\nterra\n"
      "luna\nartista\ncantare\ndente\nletto\nmatto\nnotte\nratto\nsale\ntela\nrete\nmeta\nlama\n"
      "dito\ntemi\nremo\nnido\ncorda\nmondiale\nlimone\nsantocielo\n");
  session::Program p{session, con, folder, clock, rnd, dictionary};

  Outcome out;
  Hash h;
  std::vector<console::Key> pending;  // the rest of a whole answer being typed
  con.on_wait = [&] {
    ++out.waits;
    const console::Screen& s = con.screen();
    for (const char* mark : {"Anagramma completato", "Anagramma PARZIALE", "Lista aggiornata", "salvata in",
                             "Elenco dei files", "Anagrammi trovati", "aggiornati", "MODIFICA LA FRASE",
                             "ESISTE GIA", "Premi un tasto per tornare", "Lista salvata nel file",
                             "STA PER ESSERE CANCELLATO", "nuovo nome", "Tasti in modo", "E' stato caricato"}) {
      for (int r = 1; r <= console::kRows; ++r) {
        if (s.row_text(r).find(mark) != std::string::npos) {
          ++out.reached[mark];
          break;
        }
      }
    }
    for (int r = 1; r <= console::kRows; ++r) {
      for (int c = 1; c <= console::kCols; ++c) {
        const console::Cell& cell = s.at(r, c);
        const unsigned char b[4] = {cell.ch, cell.fg, cell.bg, static_cast<unsigned char>(cell.blink)};
        h.bytes(b, sizeof b);
      }
    }
    const console::Cursor& cur = s.cursor();
    h.number(static_cast<std::uint64_t>(cur.row));
    h.number(static_cast<std::uint64_t>(cur.col));
    h.number(cur.visible ? 1 : 0);
    h.number(cur.shape == console::CursorShape::Block ? 1 : 0);
    h.number(static_cast<std::uint64_t>(con.beeps()));
    h.text(con.title());

    for (const auto& [name, content] : stamps.update()) {
      h.text(name);
      h.number(content);
    }

    if (dump) {
      // One block per wait: what the user saw, for comparing two builds wait by wait.
      std::fprintf(dump, "wait %ld beeps %d cursor %d,%d,%d,%d\n", out.waits, con.beeps(), cur.row, cur.col,
                   cur.visible ? 1 : 0, cur.shape == console::CursorShape::Block ? 1 : 0);
      for (int r = 1; r <= console::kRows; ++r) {
        std::string line = s.row_text(r) + " |";
        for (int c = 1; c <= console::kCols; ++c) {
          const console::Cell& cell = s.at(r, c);
          line += "0123456789abcdef"[cell.fg];
          line += "0123456789abcdef"[cell.bg];
          line += cell.blink ? '*' : '.';
        }
        std::fprintf(dump, "%s\n", line.c_str());
      }
    }
    if (out.keys >= key_count) return;  // no key left: the run ends
    ++out.keys;
    if (!pending.empty()) {
      con.add_key(pending.front());
      pending.erase(pending.begin());
      return;
    }
    const int r = percent(gen);
    if (workbench_waiting(s) && r < 40) {
      // A letter the residue holds, in either case: the workbench's main path.
      std::string residue = s.row_text(3) + s.row_text(4);
      std::erase(residue, ' ');
      if (!residue.empty()) {
        char c = residue[static_cast<std::size_t>(percent(gen)) % residue.size()];
        if (percent(gen) < 30 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        con.add_key(char_key(c));
        return;
      }
    }
    if (r < 45) {
      con.add_key(char_key(common[static_cast<std::size_t>(percent(gen)) % common.size()]));
    } else if (r < 93) {
      con.add_key(key_of(commands[static_cast<std::size_t>(percent(gen)) % commands.size()]));
    } else if (r < 95) {
      // Keys the program does not know: a control character, a digit, an accented letter.
      static const char odd[] = {'\t', '1', '$', '\x8A', '\x85', '+', '_', '-'};
      con.add_key(char_key(odd[static_cast<std::size_t>(percent(gen)) % sizeof odd]));
    } else {
      // A whole answer at a prompt, then ENTER.
      const std::string a = answers[static_cast<std::size_t>(percent(gen)) % std::size(answers)];
      for (char c : a) pending.push_back(char_key(c));
      pending.push_back(key_of(Press::Enter));
      con.add_key(pending.front());
      pending.erase(pending.begin());
    }
  };

  session::Step first = session::step::Startup{};
  while (out.keys < key_count) {
    const app::RunResult result = app::run_program(p, first);
    h.number(static_cast<std::uint64_t>(result.why));
    h.number(static_cast<std::uint64_t>(result.exit_code));
    ++out.runs;
    if (result.why == console::ProgramEnded::Why::KeysExhausted) break;
    first = session::step::ProgramRestart{};
  }
  out.hash = h.value();
  return out;
}

std::string hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  // Every whole-anagram search to its end, also where a page's build runs it in place.
  words::set_in_place_budget(std::numeric_limits<long>::max());
  long keys = 30000;
  std::vector<std::uint64_t> seeds;
  const char* check = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
      keys = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--check") == 0 && i + 1 < argc) {
      check = argv[++i];
    } else {
      seeds.push_back(std::strtoull(argv[i], nullptr, 10));
    }
  }

  if (check) {
    // Each line: seed, key count, hash; '#' starts a comment.
    std::ifstream in(check);
    if (!in) {
      std::fprintf(stderr, "trace: cannot read %s\n", check);
      return 2;
    }
    std::string line;
    int differ = 0, lines = 0;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream ls(line);
      std::uint64_t seed = 0;
      long n = 0;
      std::string want;
      if (!(ls >> seed >> n >> want)) continue;
      ++lines;
      const Outcome o = trace(seed, n);
      const bool same = hex(o.hash) == want;
      std::printf("%llu %ld %s %s (%ld waits, %ld runs)\n", static_cast<unsigned long long>(seed), n,
                  hex(o.hash).c_str(), same ? "same" : ("DIFFERS, recorded " + want).c_str(), o.waits, o.runs);
      if (!same) ++differ;
    }
    if (lines == 0) {
      std::fprintf(stderr, "trace: no hash in %s\n", check);
      return 2;
    }
    return differ ? 1 : 0;
  }

  if (seeds.empty()) seeds = {1, 2, 3, 4};
  // TRACE_DUMP names a file that takes every screen of the first seed.
  std::FILE* dump = std::getenv("TRACE_DUMP") ? std::fopen(std::getenv("TRACE_DUMP"), "w") : nullptr;
  for (std::uint64_t seed : seeds) {
    const Outcome o = trace(seed, keys, dump);
    if (dump) {
      std::fclose(dump);
      dump = nullptr;
    }
    std::printf("%llu %ld %s\n", static_cast<unsigned long long>(seed), keys, hex(o.hash).c_str());
    std::fprintf(stderr, "seed %llu: %ld waits, %ld runs;", static_cast<unsigned long long>(seed), o.waits, o.runs);
    for (const auto& [mark, n] : o.reached) std::fprintf(stderr, " [%s] %ld", mark.c_str(), n);
    std::fprintf(stderr, "\n");
  }
  return 0;
}
