// The whole-anagrams page: its keys, its drawing, and the loop that takes the search's batches
// between the keys.
#include "session/screen_runner.h"
#include "workbench/anagram_page.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "console/cp437.h"
#include "help/help.h"
#include "text/text.h"
#include "workbench/word_hints.h"
#include "workbench/workbench_view.h"

namespace workbench {

using namespace console::literals;
using console::KeyName;

namespace {

// Runs an interactive page that lists the whole anagrams of a residue while a search is still
// finding them. The search's batches pass through Anagrams::take into one shared state, which draw
// paints and the key handlers change; a handler then tells the runner whether to stay, redraw,
// beep or end. pick_anagram owns that state and the worker, and starts a new search whenever the
// limits or the order change. Where the console cannot wait for a time, batches are taken before
// each key, and where there are no search threads, the search itself calls back between slices.
// The old worker has to be gone before the next one is built.
constexpr int kFirstRow = 6;
// Where row 4 tells the order, past the longest prefix line.
constexpr int kOrderColumn = 57;
// How long the page waits for a key before it looks at the search's batches again.
constexpr auto kLookAgain = std::chrono::milliseconds(40);

// The prefix may begin any word of the completion, not just its first; an empty prefix lets every
// completion through.
bool holds_prefix(const Anagrams& a, const words::WordList& list, std::size_t i) {
  if (a.prefix.empty()) return true;
  for (words::WordIndex w : a.completion(i)) {
    if (list.word(w).starts_with(a.prefix)) return true;
  }
  return false;
}

// Tests every kept completion again, so it can bring back ones that a longer prefix had dropped.
// The highlight returns to the first, because its old place in shown may now hold another
// completion or none.
void show_again(Anagrams& a, const words::WordList& list) {
  a.shown.clear();
  for (std::size_t i = 0; i < a.kept(); ++i) {
    if (holds_prefix(a, list, i)) a.shown.push_back(static_cast<std::uint32_t>(i));
  }
  a.selected = 0;
}

std::string text_of(const Anagrams& a, const words::WordList& list, std::size_t i) {
  std::string out;
  for (words::WordIndex w : a.completion(i)) {
    if (!out.empty()) out += ' ';
    out += list.word(w);
  }
  return out;
}

void draw(session::Program& p, const Anagrams& a, const words::WordList& list, frame::RowWidth width) {
  console::Screen& s = p.screen();
  frame::clear_screen(p.con, width);
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(console::colors::kTitle);
  s.print("        ANAGRAMMI CHE USANO TUTTO IL RESIDUO        ");
  draw_own_words(s, a.own_words);
  s.locate(3, 1);
  draw_label(s, "Anagrammi completi:");
  draw_number(s, static_cast<long long>(a.found));
  draw_label(s, "- lettere nel residuo:");
  draw_number(s, a.residue_letters);
  if (a.searching) draw_label(s, "- ricerca in corso...");
  if (a.cut) draw_label(s, "- ricerca interrotta");
  s.locate(4, kOrderColumn);
  draw_label(s, "[*] ");
  s.color(console::colors::kText);
  s.print(a.order == words::Order::Best ? "prima i migliori" : "prima meno parole");
  s.locate(4, 1);
  if (a.prefix.empty()) {
    draw_label(s, "Scrivi le prime lettere di una parola per cercarla.");
  } else {
    draw_label(s, "Con una parola che comincia con: ");
    s.color(console::colors::kText);
    s.print(a.prefix);
  }
  s.locate(5, 1);
  draw_label(s, "[+/-] al massimo");
  draw_number(s, static_cast<long long>(a.limits.max_words));
  draw_label(s, a.limits.max_words == 1 ? "parola" : "parole");
  draw_label(s, "  -  [F4] nomi propri e sigle: ");
  s.color(console::colors::kText);
  s.print(a.limits.names == words::Names::LeftOut ? "esclusi" : "inclusi");

  s.locate(kFirstRow + 2, 1);
  s.color(console::colors::kText);
  // The order of the cases matters: an empty residue is told before anything else, and a prefix
  // that hides every kept completion is told apart from a search that found nothing. When nothing
  // is kept yet and the search still runs, no case applies and the row stays blank.
  if (a.residue_letters == 0) {
    s.print("Il residuo è vuoto: non resta alcuna lettera da usare !"_cp);
  } else if (a.shown.empty() && !a.prefix.empty() && a.kept() != 0) {
    s.print(std::string("Nessun anagramma trovato ha una parola che comincia con «"_cp) + a.prefix +
            std::string("» !"_cp));
  } else if (a.kept() == 0 && a.cut) {
    s.print("La ricerca è stata interrotta prima di trovare un anagramma !"_cp);
  } else if (a.kept() == 0 && !a.searching) {
    s.print("Nessun anagramma del residuo ha al massimo " + std::to_string(a.limits.max_words) +
            (a.limits.max_words == 1 ? " parola !" : " parole !"));
  } else if (!a.shown.empty()) {
    // Rounds the selection down to the start of its page: with 15 rows, place 17 gives 17 / 15 *
    // 15 = 15, so the page shows places 15 to 29.
    const std::size_t first = a.selected / kAnagramRows * kAnagramRows;
    for (std::size_t k = 0; k < kAnagramRows && first + k < a.shown.size(); ++k) {
      s.locate(kFirstRow + static_cast<int>(k), 1);
      s.color(first + k == a.selected ? console::colors::kSelection : console::colors::kText);
      std::string text = text_of(a, list, a.shown[first + k]);
      // A long residue's completion may not fit its row: its end is cut and marked.
      if (text.size() > console::kCols) text = text.substr(0, console::kCols - 3) + "...";
      s.print(text);
    }
    s.locate(21, 1);
    draw_label(s, "Pagina");
    draw_number(s, static_cast<long long>(first / kAnagramRows + 1));
    draw_label(s, "di");
    // Rounds up, so a part-filled last page counts: 31 completions give (31 + 14) / 15 = 3 pages,
    // 30 give 2.
    draw_number(s, static_cast<long long>((a.shown.size() + kAnagramRows - 1) / kAnagramRows));
    if (a.found > a.kept()) {
      draw_label(s, "- in memoria solo i primi");
      draw_number(s, static_cast<long long>(a.kept()));
    }
  }

  draw_key_hints(s, anagram_keys());
}

}  // namespace

Anagrams Anagrams::of(std::string_view residue) {
  Anagrams a;
  a.residue_letters = text::letter_count(residue);
  return a;
}

// ends holds running totals, so a completion begins where the one before it ends: with ends 2 and
// 5, place 1 is the three words from index 2. The place must be below kept(), and the span is good
// only until words next grows or is cleared.
std::span<const words::WordIndex> Anagrams::completion(std::size_t i) const {
  const std::size_t from = i == 0 ? 0 : ends[i - 1];
  return std::span<const words::WordIndex>(words).subspan(from, ends[i] - from);
}

void Anagrams::take(const words::AnagramBatch& batch, const words::WordList& list) {
  // A batch counts its ends from its own first word, so they are shifted by the words already
  // held: with 5 held, batch ends 2 and 4 become 7 and 9. The base is read before the loop because
  // ends.back() changes with each push.
  const std::uint32_t base = words.empty() ? 0 : ends.back();
  const std::size_t first = kept();
  words.insert(words.end(), batch.words.begin(), batch.words.end());
  for (std::uint32_t end : batch.ends) ends.push_back(base + end);
  // Only the new completions are tested, and they go at the back of shown. Places already there do
  // not move, so the highlight stays on the same completion while batches arrive.
  for (std::size_t i = first; i < kept(); ++i) {
    if (holds_prefix(*this, list, i)) shown.push_back(static_cast<std::uint32_t>(i));
  }
  found += batch.found;
  if (batch.last) searching = false;
  if (batch.cut) cut = true;
}

// Keeps the limits, the order, the prefix and the counts that belong to the residue and the user's
// words. searching goes back to true because a new search is to follow; left false, next_key would
// take no batches from it.
void Anagrams::clear() {
  words.clear();
  ends.clear();
  shown.clear();
  found = 0;
  selected = 0;
  searching = true;
  cut = false;
}

namespace {

using session::Answer;
using session::Shown;
using Row = session::KeyRow<AnagramScreen, AnagramEnd>;

// The place must already lie within shown, as the callers see to. An unchanged place gives Stay,
// which spares a redraw when a cursor key is pressed at either end.
AnagramOutcome select(Anagrams& a, std::size_t place) {
  if (a.shown.empty() || place == a.selected) return Answer::Stay;
  a.selected = place;
  return Answer::Redraw;
}

// Gives 0 for an empty list, where size() - 1 would wrap round to a huge unsigned number.
std::size_t last_shown(const Anagrams& a) { return a.shown.empty() ? 0 : a.shown.size() - 1; }

// The callers change the limits or the order first; pick_anagram reads them when it starts the
// next search.
AnagramOutcome search_again(Anagrams& a) {
  a.clear();
  return AnagramOutcome::done(AnagramEnd::SearchAgain);
}

// Stops at both ends without wrapping round. The test for 0 is needed because the place is
// unsigned.
AnagramOutcome up_or_down(AnagramScreen& as, console::Key key) {
  Anagrams& a = as.anagrams;
  if (key.name == KeyName::Down) return select(a, std::min(a.selected + 1, last_shown(a)));
  return select(a, a.selected == 0 ? 0 : a.selected - 1);
}

// Lands on the first row of the next or previous page. With 40 shown and place 17 selected, the
// page starts at 15 and PageDown selects 30; pressed again it beeps, since 45 is past the last
// place, 39. An empty list beeps both ways.
AnagramOutcome turn_page(AnagramScreen& as, console::Key key) {
  Anagrams& a = as.anagrams;
  const std::size_t page = a.selected / kAnagramRows * kAnagramRows;
  if (key.name == KeyName::PageDown) {
    if (page + kAnagramRows > last_shown(a)) return Answer::Beep;
    return select(a, page + kAnagramRows);
  }
  if (page == 0) return Answer::Beep;
  return select(a, page - kAnagramRows);
}

AnagramOutcome first_or_last(AnagramScreen& as, console::Key key) {
  Anagrams& a = as.anagrams;
  return select(a, key.name == KeyName::Home ? 0 : last_shown(a));
}

AnagramOutcome help_page(AnagramScreen&, console::Key) {
  return AnagramOutcome::help(help::HelpPage::WholeAnagrams);
}

AnagramOutcome type_letter(AnagramScreen& as, console::Key key) {
  Anagrams& a = as.anagrams;
  const std::optional<char> letter = typed_letter(key);
  if (!letter || a.prefix.size() >= kMaxPrefix) return Answer::Beep;
  a.prefix += *letter;
  // A longer prefix only narrows: the completions on show are filtered, not all of them again.
  std::erase_if(a.shown, [&](std::uint32_t i) { return !holds_prefix(a, as.list, i); });
  a.selected = 0;
  return Answer::Redraw;
}

// A shorter prefix can admit completions that are no longer in shown, so filtering shown is not
// enough and it is rebuilt from all those kept.
AnagramOutcome take_letter_back(AnagramScreen& as, console::Key) {
  Anagrams& a = as.anagrams;
  if (a.prefix.empty()) return Answer::Beep;
  a.prefix.pop_back();
  show_again(a, as.list);
  return Answer::Redraw;
}

// Beeping on an empty list is what lets pick_anagram index shown with selected without a test of
// its own.
AnagramOutcome choose(AnagramScreen& as, console::Key) {
  return as.anagrams.shown.empty() ? AnagramOutcome(Answer::Beep) : AnagramOutcome::done(AnagramEnd::Chosen);
}

AnagramOutcome close(AnagramScreen&, console::Key) { return AnagramOutcome::done(AnagramEnd::Closed); }

AnagramOutcome names_in_or_out(AnagramScreen& as, console::Key) {
  Anagrams& a = as.anagrams;
  a.limits.names = a.limits.names == words::Names::LeftOut ? words::Names::Included : words::Names::LeftOut;
  return search_again(a);
}

AnagramOutcome other_order(AnagramScreen& as, console::Key) {
  Anagrams& a = as.anagrams;
  a.order = a.order == words::Order::Best ? words::Order::Words : words::Order::Best;
  return search_again(a);
}

// Keeps the limit between 1 and kMostMaxWords. Any key other than + counts as minus, so the key
// table must bind only those two here.
AnagramOutcome more_or_fewer_words(AnagramScreen& as, console::Key key) {
  Anagrams& a = as.anagrams;
  if (key == console::Key::of_byte('+')) {
    if (a.limits.max_words >= kMostMaxWords) return Answer::Beep;
    ++a.limits.max_words;
  } else {
    if (a.limits.max_words <= 1) return Answer::Beep;
    --a.limits.max_words;
  }
  return search_again(a);
}

// The characters that are keys of their own come before the letters.
const Row kAnagramKeys[] = {
    {{KeyName::Down, KeyName::Up}, "[CURSORI]", "", Shown::Line1, up_or_down},
    {{KeyName::PageUp, KeyName::PageDown}, "[PAGE ↑/↓]"_cp, "", Shown::Line1, turn_page},
    {{KeyName::Home, KeyName::End}, "[HOME/END]", "scegli l'anagramma", Shown::Line1, first_or_last},
    {{KeyName::F1}, "[F1]", "aiuto", Shown::Line1, help_page},
    {{console::Key::of_byte('*')}, "[*]", "ordine", Shown::HelpOnly, other_order},
    {{console::Key::of_byte('+'), console::Key::of_byte('-')},
     "[+/-]",
     "al massimo",
     Shown::HelpOnly,
     more_or_fewer_words},
    {{session::kCharacters}, "LETTERE", "cerca le parole che cominciano con esse", Shown::Line2, type_letter},
    {{KeyName::Backspace}, "[BACKSPACE]", "ne toglie una", Shown::Line2, take_letter_back},
    {{KeyName::Enter}, "[INVIO]", "completa l'anagramma con queste parole", Shown::Line3, choose},
    {{KeyName::Escape}, "[ESC]", "torna all'anagramma", Shown::Line3, close},
    {{KeyName::F4}, "[F4]", "nomi propri e sigle", Shown::HelpOnly, names_in_or_out},
};

// Takes the search's batches and shows them, then waits for a key; nothing when the wait ended
// without a key, to look at the search again.
std::optional<console::Key> next_key(session::Program& p, Anagrams& a, const words::WordList& list,
                                     words::AnagramWorker& worker, bool timed, frame::RowWidth width) {
  // Several batches may be taken in one call; this makes them cost a single redraw.
  bool changed = false;
  // Untimed, the page takes batches to the search's end or to the cap before it waits for a
  // key, and none after the cap: past it, the count would depend on how far the search got.
  while (a.searching && (timed || a.kept() < kMaxKeptAnagrams)) {
    std::optional<words::AnagramBatch> batch = worker.take();
    if (!batch && !timed) batch = worker.wait();
    if (!batch) break;
    a.take(*batch, list);
    changed = true;
  }
  if (changed) draw(p, a, list, width);
  // The short wait may end without a key, and the next call then looks for new batches. Once the
  // search is over, or on an untimed console that stopped at the cap, there is nothing more to
  // take and the page can wait for a key alone.
  if (a.searching && timed) return p.con.wait_key_for(kLookAgain);
  return p.con.wait_key();
}

}  // namespace

AnagramKeys anagram_keys() { return kAnagramKeys; }

// AnagramScreen holds references, so the handlers change the caller's Anagrams directly.
AnagramOutcome handle_anagram_key(Anagrams& a, const words::WordList& list, console::Key key) {
  AnagramScreen as{a, list};
  return session::dispatch(anagram_keys(), as, key, AnagramOutcome(Answer::Beep));
}

std::optional<std::vector<std::string>> pick_anagram(session::Program& p, const words::WordList& list,
                                                     std::string_view residue, const AnagramSearchFn& search,
                                                     frame::RowWidth width, std::size_t own_words) {
  Anagrams a = Anagrams::of(residue);
  a.own_words = own_words;
  const bool timed = p.con.waits_for_time();
  const std::string pool(residue);
  std::unique_ptr<words::AnagramWorker> worker;
  // next_key dereferences worker, so start must have run before the runner does. Drawing on
  // opening is off because the loop below draws after each start.
  session::ScreenRunner<AnagramEnd> runner(
      p, {.draw = [&] { draw(p, a, list, width); },
          .on_key = [&](console::Key k) { return handle_anagram_key(a, list, k); },
          .width = width,
          .next_key = [&] { return next_key(p, a, list, *worker, timed, width); },
          .draw_on_open = false});
  // Where the search has no thread of its own (a page), it runs in slices: between two, the
  // page takes what was found, shows it now and then, and the runner answers the keys; a key
  // that ends the page or wants another search stops this one, and is acted on once the search
  // is left.
  std::optional<AnagramEnd> stopped_by;
  auto shown_at = std::chrono::steady_clock::now();
  const auto between_slices = [&](words::AnagramWorker& w) {
    // Most calls may come sooner than 40 ms after the last look; they let the search go on without
    // touching the screen or the keys.
    if (std::chrono::steady_clock::now() - shown_at < kLookAgain) return true;
    bool changed = false;
    // Batches are taken through w because the outer worker is not assigned until make_unique
    // returns.
    while (std::optional<words::AnagramBatch> batch = w.take()) {
      a.take(*batch, list);
      changed = true;
    }
    if (changed) draw(p, a, list, width);
    // A wait of zero takes only keys already pressed. The first one that ends the page is kept in
    // stopped_by, and returning false asks the search to stop; the keys after it stay unread.
    while (std::optional<console::Key> k = p.con.wait_key_for(std::chrono::milliseconds(0))) {
      if ((stopped_by = runner.answer_key(*k))) return false;
    }
    // Read again after the drawing and the keys, so their time does not eat into the search's next
    // 40 ms.
    shown_at = std::chrono::steady_clock::now();
    return true;
  };
  const auto start = [&] {
    worker.reset();  // the search before, if any, stopped and its thread ended
    const bool in_slices = timed && !words::kSearchThreads;
    // Shows the page before the search takes over, since between_slices draws only after its
    // interval and only if something was found.
    if (in_slices) draw(p, a, list, width);
    // The limits and the order are copied, so a key that changes them does not reach a search
    // already running. search and list are held by reference and must outlive the worker.
    worker = std::make_unique<words::AnagramWorker>(
        [&search, &list, pool, limits = a.limits, order = a.order](words::AnagramSink& sink) {
          return search(list, pool, limits, order, sink);
        },
        kMaxKeptAnagrams, timed ? words::AnagramWorker::Flush::Timed : words::AnagramWorker::Flush::WhenFull,
        in_slices ? words::AnagramWorker::Pause(between_slices) : words::AnagramWorker::Pause());
  };
  // Each round is one search. Only SearchAgain comes back here, with the state already emptied by
  // the handler.
  for (;;) {
    start();
    draw(p, a, list, width);
    // A key answered between two slices of the search, which it stopped; else the keys from now.
    std::optional<AnagramEnd> end = std::exchange(stopped_by, std::nullopt);
    if (!end) end = runner.run();
    switch (*end) {
      case AnagramEnd::Chosen: {
        worker.reset();
        std::vector<std::string> chosen;
        // The words are copied into strings, so the result depends neither on the page's state nor
        // on the list.
        for (words::WordIndex w : a.completion(a.shown[a.selected])) chosen.emplace_back(list.word(w));
        return chosen;
      }
      case AnagramEnd::Closed: return std::nullopt;
      case AnagramEnd::SearchAgain: break;
    }
  }
}

// The returned function keeps a reference to scores, which must outlive it, but owns its copy of
// the question.
AnagramSearchFn page_search(const words::WordScores& scores, std::string question) {
  return [&scores, question = std::move(question)](const words::WordList& list, std::string_view pool,
                                                   const words::AnagramLimits& limits, words::Order order,
                                                   words::AnagramSink& sink) {
    if (order == words::Order::Words) return words::whole_anagrams(list, pool, limits, sink);
    // Past the rows the page keeps, only their number matters: the search by words counts them
    // all at its own speed, the ones already handed out left out of the count.
    struct Counted : words::AnagramSink {
      words::AnagramSink& to;
      std::size_t handed = 0;
      std::size_t skip = 0;
      explicit Counted(words::AnagramSink& t) : to(t) {}
      bool found(std::span<const words::WordIndex> w) override {
        // Skipped finds are not passed on, yet go_on is still asked, so a request to stop is heard
        // during a long skip.
        if (skip != 0) {
          --skip;
          return to.go_on();
        }
        ++handed;
        return to.found(w);
      }
      bool go_on() override { return to.go_on(); }
    } counted(sink);
    const words::RankedSearch ranked(list, scores, pool, limits, question);
    if (!ranked.run(counted, kMaxKeptAnagrams)) return false;
    // Fewer than the cap means the ranked search ran out of completions, so the count is already
    // whole.
    if (counted.handed < kMaxKeptAnagrams) return true;
    // With 70000 completions, the ranked search hands over 50000; the second search then skips its
    // first 50000 finds and passes on 20000, and the total comes to 70000. The skipped ones need
    // not be the same completions, as only their number counts. With exactly 50000, all are
    // skipped and nothing is added.
    counted.skip = counted.handed;
    return words::whole_anagrams(list, pool, limits, counted);
  };
}

}  // namespace workbench
