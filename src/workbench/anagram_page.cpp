// The whole-anagrams page: its keys, its drawing, and the loop that takes the search's batches
// between the keys.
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

constexpr int kFirstRow = 6;
// Where row 4 tells the order, past the longest prefix line.
constexpr int kOrderColumn = 57;
// How long the page waits for a key before it looks at the search's batches again.
constexpr auto kLookAgain = std::chrono::milliseconds(40);

bool holds_prefix(const Anagrams& a, const words::WordList& list, std::size_t i) {
  if (a.prefix.empty()) return true;
  for (words::WordIndex w : a.completion(i)) {
    if (list.word(w).starts_with(a.prefix)) return true;
  }
  return false;
}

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

void draw(app::Program& p, const Anagrams& a, const words::WordList& list, console::RowWidth width) {
  console::Screen& s = p.screen();
  app::clear_screen(p, width);
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(console::colors::kTitle);
  s.print("        ANAGRAMMI CHE USANO TUTTO IL RESIDUO        ");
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
    draw_number(s, static_cast<long long>((a.shown.size() + kAnagramRows - 1) / kAnagramRows));
    if (a.found > a.kept()) {
      draw_label(s, "- in memoria solo i primi");
      draw_number(s, static_cast<long long>(a.kept()));
    }
  }

  s.locate(22, 1);
  s.color(console::colors::kLabel);
  s.print_line("[CURSORI] [PAGE ↑/↓] [HOME/END] scegli l'anagramma  -  [F1] aiuto"_cp);
  s.print_line("LETTERE cerca le parole che cominciano con esse  -  [BACKSPACE] ne toglie una");
  // Row 24 takes no line end, or rows 1 to 24 would scroll.
  s.print("[INVIO] completa l'anagramma con queste parole  -  [ESC] torna all'anagramma");
  s.color(console::colors::kText);
}

}  // namespace

Anagrams Anagrams::of(std::string_view residue) {
  Anagrams a;
  a.residue_letters = phrase::letter_count(residue);
  return a;
}

std::span<const words::WordIndex> Anagrams::completion(std::size_t i) const {
  const std::size_t from = i == 0 ? 0 : ends[i - 1];
  return std::span<const words::WordIndex>(words).subspan(from, ends[i] - from);
}

void Anagrams::take(const words::AnagramBatch& batch, const words::WordList& list) {
  const std::uint32_t base = words.empty() ? 0 : ends.back();
  const std::size_t first = kept();
  words.insert(words.end(), batch.words.begin(), batch.words.end());
  for (std::uint32_t end : batch.ends) ends.push_back(base + end);
  for (std::size_t i = first; i < kept(); ++i) {
    if (holds_prefix(*this, list, i)) shown.push_back(static_cast<std::uint32_t>(i));
  }
  found += batch.found;
  if (batch.last) searching = false;
  if (batch.cut) cut = true;
}

void Anagrams::clear() {
  words.clear();
  ends.clear();
  shown.clear();
  found = 0;
  selected = 0;
  searching = true;
  cut = false;
}

AnagramAction handle_anagram_key(Anagrams& a, const words::WordList& list, console::Key key) {
  const std::size_t last = a.shown.empty() ? 0 : a.shown.size() - 1;
  const auto select = [&](std::size_t place) {
    if (a.shown.empty() || place == a.selected) return AnagramAction::Stay;
    a.selected = place;
    return AnagramAction::Redraw;
  };
  const auto search_again = [&] {
    a.clear();
    return AnagramAction::SearchAgain;
  };
  const std::size_t page = a.selected / kAnagramRows * kAnagramRows;
  switch (key.name) {
    case KeyName::Escape:
      return AnagramAction::Close;
    case KeyName::F1:
      return AnagramAction::Help;
    case KeyName::Enter:
      return a.shown.empty() ? AnagramAction::Beep : AnagramAction::Choose;
    case KeyName::Down:
      return select(std::min(a.selected + 1, last));
    case KeyName::Up:
      return select(a.selected == 0 ? 0 : a.selected - 1);
    case KeyName::Home:
      return select(0);
    case KeyName::End:
      return select(last);
    case KeyName::PageDown:
      if (page + kAnagramRows > last) return AnagramAction::Beep;
      return select(page + kAnagramRows);
    case KeyName::PageUp:
      if (page == 0) return AnagramAction::Beep;
      return select(page - kAnagramRows);
    case KeyName::Backspace:
      if (a.prefix.empty()) return AnagramAction::Beep;
      a.prefix.pop_back();
      show_again(a, list);
      return AnagramAction::Redraw;
    case KeyName::F4:
      a.limits.names =
          a.limits.names == words::Names::LeftOut ? words::Names::Included : words::Names::LeftOut;
      return search_again();
    default:
      break;
  }
  if (key == console::Key::of_byte('*')) {
    a.order = a.order == words::Order::Best ? words::Order::Words : words::Order::Best;
    return search_again();
  }
  if (key == console::Key::of_byte('+')) {
    if (a.limits.max_words >= kMostMaxWords) return AnagramAction::Beep;
    ++a.limits.max_words;
    return search_again();
  }
  if (key == console::Key::of_byte('-')) {
    if (a.limits.max_words <= 1) return AnagramAction::Beep;
    --a.limits.max_words;
    return search_again();
  }
  const std::optional<char> letter = typed_letter(key);
  if (!letter || a.prefix.size() >= kMaxPrefix) return AnagramAction::Beep;
  a.prefix += *letter;
  // A longer prefix only narrows: the completions on show are filtered, not all of them again.
  std::erase_if(a.shown, [&](std::uint32_t i) { return !holds_prefix(a, list, i); });
  a.selected = 0;
  return AnagramAction::Redraw;
}

namespace {

// Takes the search's batches, shows them, waits for a key and says what it asks; nothing when the
// wait ended without a key, to look at the search again.
std::optional<AnagramAction> next_action(app::Program& p, Anagrams& a, const words::WordList& list,
                                         words::AnagramWorker& worker, bool timed, console::RowWidth width) {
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

  if (a.searching && timed) {
    const std::optional<console::Key> key = p.con.wait_key_for(kLookAgain);
    if (!key) return std::nullopt;
    // As the frame's key wait does: a note on the bottom row goes with the key that follows.
    console::take_note_away(p.con, p.session.frame);
    return handle_anagram_key(a, list, *key);
  }
  return handle_anagram_key(a, list, app::wait_key(p));
}

}  // namespace

std::optional<std::vector<std::string>> pick_anagram(app::Program& p, const words::WordList& list,
                                                     std::string_view residue,
                                                     const AnagramSearchFn& search, console::RowWidth width) {
  Anagrams a = Anagrams::of(residue);
  const bool timed = p.con.waits_for_time();
  const std::string pool(residue);
  std::unique_ptr<words::AnagramWorker> worker;
  // Where the search has no thread of its own (a page), it runs in slices: between two, the
  // page takes what was found, shows it now and then, and answers the keys that need no other
  // search; a key that does stops this one, and the page answers it once the search is left.
  std::optional<AnagramAction> stopped_by;
  auto shown_at = std::chrono::steady_clock::now();
  const auto between_slices = [&](words::AnagramWorker& w) {
    if (std::chrono::steady_clock::now() - shown_at < kLookAgain) return true;
    bool changed = false;
    while (std::optional<words::AnagramBatch> batch = w.take()) {
      a.take(*batch, list);
      changed = true;
    }
    if (changed) draw(p, a, list, width);
    while (std::optional<console::Key> k = p.con.wait_key_for(std::chrono::milliseconds(0))) {
      console::take_note_away(p.con, p.session.frame);
      const AnagramAction action = handle_anagram_key(a, list, *k);
      if (action == AnagramAction::Redraw) draw(p, a, list, width);
      if (action == AnagramAction::Beep) p.con.beep();
      if (action == AnagramAction::Help) {
        help::show_help(p.con, help::HelpPage::WholeAnagrams);
        draw(p, a, list, width);
      }
      if (action == AnagramAction::Choose || action == AnagramAction::Close || action == AnagramAction::SearchAgain) {
        stopped_by = action;
        return false;
      }
    }
    shown_at = std::chrono::steady_clock::now();
    return true;
  };
  const auto start = [&] {
    worker.reset();  // the search before, if any, stopped and its thread ended
    const bool in_slices = timed && !words::kSearchThreads;
    if (in_slices) draw(p, a, list, width);
    worker = std::make_unique<words::AnagramWorker>(
        [&search, &list, pool, limits = a.limits, order = a.order](words::AnagramSink& sink) {
          return search(list, pool, limits, order, sink);
        },
        kMaxKeptAnagrams, timed ? words::AnagramWorker::Flush::Timed : words::AnagramWorker::Flush::WhenFull,
        in_slices ? words::AnagramWorker::Pause(between_slices) : words::AnagramWorker::Pause());
  };
  start();
  draw(p, a, list, width);
  for (;;) {
    // A key answered between two slices of the search, which it stopped.
    std::optional<AnagramAction> action = std::exchange(stopped_by, std::nullopt);
    if (!action) action = next_action(p, a, list, *worker, timed, width);
    if (!action) continue;
    switch (*action) {
      case AnagramAction::Stay:
        break;
      case AnagramAction::Redraw:
        draw(p, a, list, width);
        break;
      case AnagramAction::Beep:
        p.con.beep();
        break;
      case AnagramAction::Choose: {
        worker.reset();
        std::vector<std::string> chosen;
        for (words::WordIndex w : a.completion(a.shown[a.selected])) chosen.emplace_back(list.word(w));
        return chosen;
      }
      case AnagramAction::Close:
        return std::nullopt;
      case AnagramAction::Help:
        help::show_help(p.con, help::HelpPage::WholeAnagrams);
        draw(p, a, list, width);
        break;
      case AnagramAction::SearchAgain:
        start();
        draw(p, a, list, width);
        break;
    }
  }
}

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
    if (counted.handed < kMaxKeptAnagrams) return true;
    counted.skip = counted.handed;
    return words::whole_anagrams(list, pool, limits, counted);
  };
}

}  // namespace workbench
