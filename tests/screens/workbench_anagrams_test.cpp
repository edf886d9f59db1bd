// Whole anagrams on screen: F3 opens every way the residue makes words, fewest words first;
// letters narrow, ENTER completes the anagram as typing would, ESC changes nothing, and a search
// that is still running shows what it has found and stops at once when the page is left.
#include <atomic>
#include <chrono>
#include <thread>

#include "support/harness.h"
#include "support/workbench_support.h"
#include "workbench/anagram_page.h"

using testing_support::Harness;
using testing_support::Keys;
using testing_support::start;
using namespace console;

namespace {

std::vector<std::string> rows(const Harness& h, int first, int last) {
  std::vector<std::string> out;
  for (int r = first; r <= last; ++r) out.push_back(h.trimmed(r));
  return out;
}

// A console with a clock, as the real ones have: the page waits for a key a while, looks at the
// search's batches, and waits again. Keys are handed out only once ready() says so, so that a
// test sees the page at a known point of a search that runs on.
class TimedConsole : public ScriptedConsole {
 public:
  std::function<bool()> ready = [] { return true; };
  int timed_waits = 0;
  bool waits_for_time() const override { return true; }
  std::optional<Key> wait_key_for(std::chrono::milliseconds) override {
    ++timed_waits;
    if (!ready() && timed_waits < 20000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return std::nullopt;
    }
    return wait_key();
  }
};

std::string trimmed(const Console& con, int r) {
  std::string s = console::cp437_to_utf8(con.screen().row_text(r));
  return s.erase(s.find_last_not_of(' ') + 1);
}

// The program of a harness, on another console.
session::Program on(Harness& h, console::Console& con) {
  return session::Program{h.session, con, h.folder, h.clock, h.random, h.dictionary};
}

}  // namespace

TEST(WholeAnagrams, F3ShowsEveryCompletionFewestWordsFirst) {
  Harness h;
  h.dictionary = words::dictionary_of("roma\namor\nora\nma\nmo\nra\nam\nor\n");
  // The old order is one key away.
  start(h, "ROMA", Keys().key(KeyName::F3).text("*"));
  EXPECT_EQ(h.trimmed(1), "        ANAGRAMMI CHE USANO TUTTO IL RESIDUO");
  EXPECT_EQ(h.trimmed(4).substr(56), "[*] prima meno parole");
  EXPECT_EQ(h.fg(1, 9), 31);
  EXPECT_EQ(h.bg(1, 9), 1);
  EXPECT_EQ(h.trimmed(3), "Anagrammi completi: 5 - lettere nel residuo: 4");
  EXPECT_EQ(h.trimmed(5), "[+/-] al massimo 3 parole  -  [F4] nomi propri e sigle: esclusi");
  EXPECT_EQ(rows(h, 6, 11), (std::vector<std::string>{"AMOR", "ROMA", "AM OR", "MA OR", "MO RA", ""}));
  EXPECT_EQ(h.fg(6, 1), 4);  // the first is selected
  EXPECT_EQ(h.bg(6, 1), 15);
  EXPECT_EQ(h.fg(7, 1), 15);
  EXPECT_EQ(h.trimmed(21), "Pagina 1 di 1");
  EXPECT_EQ(h.trimmed(24), "[INVIO] completa l'anagramma con queste parole  -  [ESC] torna all'anagramma");
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
  EXPECT_FALSE(h.cursor().visible);

  // Fewer words at most: only the single words are left, and the page says so.
  Harness one;
  one.dictionary = words::dictionary_of("roma\namor\nora\nma\nmo\nra\nam\nor\n");
  start(one, "ROMA", Keys().key(KeyName::F3).text("--"));
  EXPECT_EQ(rows(one, 5, 8), (std::vector<std::string>{"[+/-] al massimo 1 parola  -  [F4] nomi propri e sigle: esclusi",
                                                       "AMOR", "ROMA", ""}));
  EXPECT_EQ(one.trimmed(3), "Anagrammi completi: 2 - lettere nel residuo: 4");
}

TEST(WholeAnagrams, LettersNarrowToCompletionsWithAWordThatBeginsWithThem) {
  Harness h;
  start(h, "CIAO MONDO", Keys().key(KeyName::F3));
  // The tests' list makes CIAO MONDO two ways.
  EXPECT_EQ(rows(h, 6, 8), (std::vector<std::string>{"ACINO MODO", "MONDO CIAO", ""}));
  Harness mo;
  start(mo, "CIAO MONDO", Keys().key(KeyName::F3).key(KeyName::Down).text("mo"));
  EXPECT_EQ(mo.trimmed(4), "Con una parola che comincia con: MO                     [*] prima i migliori");
  EXPECT_EQ(rows(mo, 6, 8), (std::vector<std::string>{"ACINO MODO", "MONDO CIAO", ""}));
  EXPECT_EQ(mo.fg(6, 1), 4);  // the selection starts again from the first
  Harness mon;
  start(mon, "CIAO MONDO", Keys().key(KeyName::F3).text("mòn"));
  EXPECT_EQ(rows(mon, 6, 7), (std::vector<std::string>{"MONDO CIAO", ""}));
  EXPECT_EQ(mon.trimmed(3), "Anagrammi completi: 2 - lettere nel residuo: 9");
  Harness back;
  start(back, "CIAO MONDO", Keys().key(KeyName::F3).text("mon").key(KeyName::Backspace, 2));
  EXPECT_EQ(back.trimmed(4), "Con una parola che comincia con: M                      [*] prima i migliori");
  EXPECT_EQ(rows(back, 6, 8), (std::vector<std::string>{"ACINO MODO", "MONDO CIAO", ""}));
  Harness none;
  start(none, "CIAO MONDO", Keys().key(KeyName::F3).text("z"));
  EXPECT_EQ(none.trimmed(8), "Nessun anagramma trovato ha una parola che comincia con «Z» !");
  EXPECT_EQ(none.trimmed(21), "");
}

TEST(WholeAnagrams, F3ShowsTheBestFirstAndTheStarKeyTheOldOrder) {
  Harness h;
  // Ranking data: LA an article, CASA a noun; SALA and CA rare.
  h.dictionary = words::dictionary_of("la\ncasa\nsala\nca\n",
                                      "# rotaletterino rank 1\nLA\t600\t2\nCASA\t1100\t20\nSALA\t1500\t20\nCA\t1900\t0\n");
  start(h, "SALA CA", Keys().key(KeyName::F3));
  EXPECT_EQ(h.trimmed(4), "Scrivi le prime lettere di una parola per cercarla.     [*] prima i migliori");
  EXPECT_EQ(rows(h, 6, 8), (std::vector<std::string>{"LA CASA", "SALA CA", ""}));
  Harness old;
  old.dictionary = h.dictionary;
  start(old, "SALA CA", Keys().key(KeyName::F3).text("*"));
  EXPECT_EQ(rows(old, 6, 8), (std::vector<std::string>{"CASA LA", "SALA CA", ""}));
}

TEST(WholeAnagrams, EnterCompletesTheAnagramAsTypingTheWordsWould) {
  struct Case {
    const char* what;
    Keys before;  // on the workbench, before F3
    Keys picks;   // on the page
    Keys typed;   // the same by hand
  };
  const Case cases[] = {
      // The question's own words are worth less: CANE MA RO comes before CANE ROMA.
      {"an empty anagram", Keys(), Keys(), Keys().text("cane ma ro")},
      {"after a word", Keys().text("ro"), Keys(), Keys().text("ro cane ma")},
      {"after a word and its gap", Keys().text("ro "), Keys(), Keys().text("ro cane ma")},
      {"the second completion", Keys(), Keys().key(KeyName::Down), Keys().text("cane roma")},
      {"in swap/move mode, after the pointed letter", Keys().text("ro").key(KeyName::Insert), Keys(),
       Keys().text("ro cane ma")},
  };
  const char* const list = "roma\ncane\nne\nro\nma\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness picked;
    picked.dictionary = words::dictionary_of(list);
    Keys keys = c.before;
    keys.key(KeyName::F3);
    keys.list.insert(keys.list.end(), c.picks.list.begin(), c.picks.list.end());
    const app::RunResult picked_run = start(picked, "ROMA CANE", keys.key(KeyName::Enter));
    Harness typed;
    typed.dictionary = words::dictionary_of(list);
    const app::RunResult typed_run = start(typed, "ROMA CANE", c.typed);
    EXPECT_EQ(picked.trimmed(1), "       Anagramma completato !!");
    EXPECT_EQ(rows(picked, 1, 24), rows(typed, 1, 24));
    EXPECT_EQ(testing_support::finished(picked_run), testing_support::finished(typed_run));
  }
  // Before a letter, the words keep a gap after them too: typing could not give it, as the
  // anagram is complete with the last letter.
  Harness before;
  before.dictionary = words::dictionary_of(list);
  const app::RunResult r =
      start(before, "ROMA CANE", Keys().text("roma").key(KeyName::Home).key(KeyName::F3).key(KeyName::Enter));
  EXPECT_EQ(testing_support::finished(r).entry(), "CANE ROMA");
}

TEST(WholeAnagrams, EscAndHelpChangeNothing) {
  Harness before;
  start(before, "CIAO MONDO", Keys().text("c").key(KeyName::PageDown));
  Harness h;
  start(h, "CIAO MONDO",
        Keys().text("c").key(KeyName::PageDown).key(KeyName::F3).text("o").key(KeyName::F1).text("x").key(KeyName::Escape));
  EXPECT_EQ(rows(h, 1, 25), rows(before, 1, 25));
  EXPECT_EQ(h.cursor().col, before.cursor().col);

  Harness help;
  start(help, "CIAO MONDO", Keys().key(KeyName::F3).key(KeyName::F1));
  EXPECT_EQ(help.trimmed(1), "15                    ANAGRAMMI DI TUTTO IL RESIDUO");
  EXPECT_EQ(help.bg(1, 1), 15);
}

TEST(WholeAnagrams, MoreWordsAndNamesStartTheSearchAgain) {
  // In the old order, fewest words first: the limits narrow it.
  Harness h;
  h.dictionary = words::dictionary_of("Ivo\nDon\nvia\ndono\nnodo\ndo\nno\nio\nva\n");
  start(h, "DONO IVA", Keys().key(KeyName::F3).text("*"));
  EXPECT_EQ(h.trimmed(3), "Anagrammi completi: 3 - lettere nel residuo: 7");
  EXPECT_EQ(rows(h, 6, 9), (std::vector<std::string>{"DONO VIA", "NODO VIA", "VIA DO NO", ""}));
  Harness names;
  names.dictionary = words::dictionary_of("Ivo\nDon\nvia\ndono\nnodo\ndo\nno\nio\nva\n");
  start(names, "DONO IVA", Keys().key(KeyName::F3).text("*").key(KeyName::F4));
  EXPECT_EQ(names.trimmed(5), "[+/-] al massimo 3 parole  -  [F4] nomi propri e sigle: inclusi");
  EXPECT_EQ(rows(names, 6, 10), (std::vector<std::string>{"DONO VIA", "NODO VIA", "DON IO VA", "VIA DO NO", ""}));
  Harness fewer;
  fewer.dictionary = words::dictionary_of("Ivo\nDon\nvia\ndono\nnodo\ndo\nno\nio\nva\n");
  start(fewer, "DONO IVA", Keys().key(KeyName::F3).text("*").key(KeyName::F4).text("-"));
  EXPECT_EQ(rows(fewer, 6, 8), (std::vector<std::string>{"DONO VIA", "NODO VIA", ""}));
  Harness one;
  one.dictionary = words::dictionary_of("Ivo\nDon\nvia\ndono\nnodo\ndo\nno\nio\nva\n");
  start(one, "DONO IVA", Keys().key(KeyName::F3).text("*").text("--"));
  EXPECT_EQ(one.trimmed(8), "Nessun anagramma del residuo ha al massimo 1 parola !");
  EXPECT_EQ(one.trimmed(21), "");
}

TEST(WholeAnagrams, WithoutAWordListTheWorkbenchSaysWhyInOneRow) {
  Harness h;
  const std::string named = h.dir.path() + "/manca.txt";
  h.dictionary = words::Dictionary([named] {
    words::Loaded l = words::load_first(std::span(&named, 1));
    l.named = true;
    return l;
  });
  start(h, "CIAO MONDO", Keys().text("c").key(KeyName::F3));
  EXPECT_EQ(h.trimmed(25), "Dizionario " + named + " non esiste");
  EXPECT_EQ(h.fg(25, 1), 26);
  EXPECT_EQ(h.trimmed(6), "C");
}

TEST(WholeAnagrams, ASearchStillRunningShowsWhatItFoundAndStopsAtOnceOnEsc) {
  if (!words::kSearchThreads) GTEST_SKIP() << "no thread for the search: it runs in place";
  Harness h;
  TimedConsole con;
  session::Program p = on(h, con);
  const words::WordList list("roma\namor\n");
  // A slow search: one completion, then a long stretch that finds nothing, until told to stop.
  std::atomic<bool> ended = false;
  const auto slow = [&](const words::WordList&, std::string_view, const words::AnagramLimits&, words::Order, words::AnagramSink& s) {
    const words::WordIndex first[] = {1};
    s.found(first);
    while (s.go_on()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ended = true;
    return false;
  };
  con.ready = [&] { return con.screen().row_text(6).starts_with("ROMA"); };
  std::vector<std::string> seen;
  con.on_wait = [&] {
    for (int r : {3, 6, 7}) seen.push_back(trimmed(con, r));
  };
  con.add_key(KeyName::Escape);
  EXPECT_FALSE(workbench::pick_anagram(p, list, "ROMA", slow));
  // The page's thread waited for the search's to end before it came back.
  EXPECT_TRUE(ended);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "Anagrammi completi: 1 - lettere nel residuo: 4 - ricerca in corso...");
  EXPECT_EQ(seen[1], "ROMA");
  EXPECT_EQ(seen[2], "");
}

TEST(WholeAnagrams, PastTheCapThePageSaysOnlyTheFirstAreKept) {
  if (!words::kSearchThreads) GTEST_SKIP() << "run in place, the search stops at the cap";
  Harness h;
  TimedConsole con;
  session::Program p = on(h, con);
  const words::WordList list("roma\namor\n");
  const std::size_t total = workbench::kMaxKeptAnagrams + 1234;
  const auto many = [&](const words::WordList&, std::string_view, const words::AnagramLimits&, words::Order, words::AnagramSink& s) {
    const words::WordIndex one[] = {0};
    for (std::size_t i = 0; i < total; ++i) {
      if (!s.found(one)) return false;
    }
    return true;
  };
  // No key until the search is over.
  con.ready = [] { return false; };
  std::vector<std::string> seen;
  con.on_wait = [&] {
    for (int r : {3, 21}) seen.push_back(trimmed(con, r));
  };
  con.add_key(KeyName::End);
  con.add_key(KeyName::Escape);
  EXPECT_FALSE(workbench::pick_anagram(p, list, "ROMA", many));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "Anagrammi completi: " + std::to_string(total) + " - lettere nel residuo: 4");
  EXPECT_EQ(seen[1], "Pagina 1 di 3334 - in memoria solo i primi 50000");
  EXPECT_EQ(seen[3], "Pagina 3334 di 3334 - in memoria solo i primi 50000");
}

TEST(WholeAnagrams, WithoutAThreadTheSearchRunsInSlicesToItsEndAndKeysStopItBetweenThem) {
  if (words::kSearchThreads) GTEST_SKIP() << "the search has a thread of its own";
  const words::WordList list("roma\namor\n");
  // A completion every thousand questions, up to a number of questions.
  long asked = 0;
  const auto asking = [&asked](long questions) {
    return [&asked, questions](const words::WordList&, std::string_view, const words::AnagramLimits&,
                               words::Order, words::AnagramSink& s) {
      for (asked = 0; asked < questions; ++asked) {
        const words::WordIndex one[] = {static_cast<words::WordIndex>(asked / 1000 % 2)};
        if (asked % 1000 == 0 && !s.found(one)) return false;
        if (!s.go_on()) return false;
      }
      return true;
    };
  };
  {
    // No key before the end: the search is not cut short, whatever its length.
    Harness h;
    TimedConsole con;
    session::Program p = on(h, con);
    con.ready = [] { return false; };
    std::string header;
    con.on_wait = [&] { header = trimmed(con, 3); };
    con.add_key(KeyName::Escape);
    EXPECT_FALSE(workbench::pick_anagram(p, list, "ROMA", asking(300000)));
    EXPECT_EQ(asked, 300000);
    EXPECT_EQ(header, "Anagrammi completi: 300 - lettere nel residuo: 4");
  }
  {
    // A letter narrows the page between two slices and the search goes on; ESC stops it there.
    Harness h;
    TimedConsole con;
    session::Program p = on(h, con);
    // Keys once the page shows a completion.
    con.ready = [&] { return !trimmed(con, 6).empty(); };
    con.add_key(Key::of_byte('r'));
    con.add_key(KeyName::Escape);
    const long most = 400'000'000;
    EXPECT_FALSE(workbench::pick_anagram(p, list, "ROMA", asking(most)));
    EXPECT_LT(asked, most);
    EXPECT_EQ(trimmed(con, 4), "Con una parola che comincia con: R                      [*] prima i migliori");
    EXPECT_EQ(trimmed(con, 6), "ROMA");
  }
}
