// The whole-anagrams page: every way the residue's letters make words, filled in by a search on
// a thread of its own while the keys stay live, narrowed by first letters, and one completion
// picked to finish the anagram.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "session/program.h"
#include "session/screen_runner.h"
#include "console/keys.h"
#include "words/anagram_search.h"
#include "words/anagram_worker.h"
#include "words/ranked_search.h"

namespace workbench {

// One completion a row, rows 6 to 20.
inline constexpr int kAnagramRows = 15;
// Completions kept for the page; the search goes on counting past them.
inline constexpr std::size_t kMaxKeptAnagrams = 50000;
// The most words a completion may have: the page opens on the first, + and - go up to the
// second.
inline constexpr std::size_t kFirstMaxWords = 3;
inline constexpr std::size_t kMostMaxWords = 12;

// What the page keeps while it is open.
struct Anagrams {
  std::vector<words::WordIndex> words;  // the kept completions' words, one after the other
  std::vector<std::uint32_t> ends;      // where each kept completion ends in words
  std::size_t found = 0;                // every completion found, kept or not
  bool searching = true;
  bool cut = false;  // the search was ended before its end (in a page without threads)
  std::string prefix;                // the first letters typed, capitals
  std::vector<std::uint32_t> shown;  // the kept completions with a word that begins with the prefix
  std::size_t selected = 0;          // place in shown of the highlighted completion
  words::AnagramLimits limits{kFirstMaxWords, 1, words::Names::LeftOut};
  words::Order order = words::Order::Best;
  int residue_letters = 0;
  std::size_t own_words = 0;  // the words of the user's own file (parole.txt) joined to the list

  static Anagrams of(std::string_view residue);
  std::size_t kept() const { return ends.size(); }
  // The words of the kept completion at place i.
  std::span<const words::WordIndex> completion(std::size_t i) const;
  // Adds what a batch of the search brings.
  void take(const words::AnagramBatch& batch, const words::WordList& list);
  // Empties the page for a search with other limits; the prefix stays.
  void clear();
};

// Why the page's keys stop: a completion chosen, ESC, or limits changed, which empty the page
// for a new search.
enum class AnagramEnd { Chosen, Closed, SearchAgain };
using AnagramOutcome = session::Outcome<AnagramEnd>;

// What the page's keys act on.
struct AnagramScreen {
  Anagrams& anagrams;
  const words::WordList& list;
};
using AnagramKeys = std::span<const session::KeyRow<AnagramScreen, AnagramEnd>>;

// The page's keys, which also write its key hints on rows 22 to 24.
AnagramKeys anagram_keys();

// One key on the page: Redraw when the selection, the page or the completions shown changed.
AnagramOutcome handle_anagram_key(Anagrams& a, const words::WordList& list, console::Key key);

// The search the page runs, in the order asked: the whole-anagram search, or one a test puts in
// its place.
using AnagramSearchFn = std::function<bool(const words::WordList&, std::string_view pool, const words::AnagramLimits&,
                                           words::Order, words::AnagramSink&)>;

// The page's own search: best first by the list's scores (the question's words worth less) up to
// the completions the page keeps, then only counting the rest; or by words.
AnagramSearchFn page_search(const words::WordScores& scores, std::string question);

// Opens the page on the residue and returns the words of the completion chosen with ENTER, or
// nothing after ESC. The search runs on a thread of its own and the page shows what it finds as
// it comes; any key that leaves the page or starts another search stops it and waits for its
// thread to end first. On a console that cannot wait for a time (the scripted one) the page
// takes the search's results to its end, or to the kept completions' cap, before each key: a
// scripted run sees the same screens every time.
std::optional<std::vector<std::string>> pick_anagram(session::Program& p, const words::WordList& list,
                                                     std::string_view residue, const AnagramSearchFn& search,
                                                     frame::RowWidth width = frame::RowWidth::Full,
                                                     std::size_t own_words = 0);

}  // namespace workbench
