// The word-hints page: its layout in columns, its keys and its drawing.
#include "session/screen_runner.h"
#include "workbench/word_hints.h"

#include <algorithm>

#include "console/cp437.h"
#include "help/help.h"
#include "text/text.h"
#include "workbench/workbench_view.h"

namespace workbench {

using namespace console::literals;
using console::KeyName;

namespace {

// The words take rows 6 to 20: draw adds k % kHintRows, at most 14, to this row, and the page
// counter stands just below on row 21.
constexpr int kFirstRow = 6;

// Where a word list can be had, said in one row when there is none.
#ifdef _WIN32
constexpr std::string_view kNoWordList = "Nessun dizionario: italian.txt accanto al programma, o ROTALETTERINO_WORDS";
#elif defined(__EMSCRIPTEN__)
constexpr std::string_view kNoWordList = "Nessun dizionario: manca il file italian.txt accanto alla pagina";
#else
// no_list_note returns this text as it stands, without the cut it gives a file name, so a new
// wording must itself fit in 79 characters.
constexpr std::string_view kNoWordList = "Nessun dizionario: installa witalian o imposta ROTALETTERINO_WORDS";
#endif

// Pages are contiguous and in order, so the first one that ends beyond selected holds it: with
// pages of 45 and 60 words, place 45 fails 45 < 45, passes 45 < 105 and gives page 1. An empty
// list also gives 0, so a caller must check pages.empty() before it indexes with the result.
std::size_t page_of(const std::vector<HintPage>& pages, std::size_t selected) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (selected < pages[i].first + pages[i].count) return i;
  }
  return pages.empty() ? 0 : pages.size() - 1;
}

// The words of the given length among words, in their order.
std::vector<words::WordIndex> of_length(const words::WordList& list, std::vector<words::WordIndex> words,
                                        std::optional<std::size_t> length) {
  // Without a length the words pass through unfiltered; the erasing touches only this function's
  // own copy, so the caller's list stays whole.
  if (length) std::erase_if(words, [&](words::WordIndex w) { return list.length(w) != *length; });
  return words;
}

// Starts from fitting and not from shown, because a shorter prefix, another length or the names
// switch can bring back words that shown has already lost. The highlight returns to 0, since its
// old place may lie past the end of the new list.
void show_words_again(Hints& h, const words::WordList& list) {
  h.shown = of_length(list, list.with_prefix(h.fitting, h.prefix), h.length);
  h.selected = 0;
}

// The next length to show, shorter (or longer) than the one shown, among the lengths of the
// words that begin with the prefix: from all lengths to the longest (or shortest), and from the
// last back to all.
std::optional<std::size_t> next_length(const Hints& h, const words::WordList& list, bool shorter) {
  // With words of 9, 7 and 4 letters, repeated shorter steps from all lengths give 9, 7, 4 and
  // then nothing, which the caller stores as all lengths again; longer steps give 4, 7, 9 and then
  // nothing.
  std::optional<std::size_t> best;
  for (words::WordIndex w : list.with_prefix(h.fitting, h.prefix)) {
    const std::size_t n = list.length(w);
    // Only lengths strictly beyond the present one count, and the next line keeps the nearest of
    // them. With no length set nothing is skipped, so the same test finds the longest or the
    // shortest of all.
    if (h.length && (shorter ? n >= *h.length : n <= *h.length)) continue;
    if (!best || (shorter ? n > *best : n < *best)) best = n;
  }
  return best;
}

void draw(session::Program& p, const Hints& h, const words::WordList& list, frame::RowWidth width) {
  console::Screen& s = p.screen();
  frame::clear_screen(p.con, width);
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(console::colors::kTitle);
  s.print("        PAROLE CHE SI FORMANO CON IL RESIDUO        ");
  draw_own_words(s, h.own_words);
  s.locate(3, 1);
  draw_label(s, "Parole trovate:");
  draw_number(s, static_cast<long long>(h.shown.size()));
  draw_label(s, "- lettere nel residuo:");
  draw_number(s, h.residue_letters);
  s.locate(4, 1);
  if (h.prefix.empty()) {
    draw_label(s, "Scrivi le prime lettere di una parola per cercarla.");
  } else {
    draw_label(s, "Che cominciano con: ");
    s.color(console::colors::kText);
    s.print(h.prefix);
  }
  s.locate(5, 1);
  draw_label(s, "[INS/CANC] lunghezza:");
  if (h.length) {
    draw_number(s, static_cast<long long>(*h.length));
    draw_label(s, "lettere");
  } else {
    s.color(console::colors::kText);
    s.print(" tutte");
  }
  draw_label(s, "  -  [F4] nomi propri e sigle: ");
  s.color(console::colors::kText);
  s.print(h.names == words::Names::LeftOut ? "esclusi" : "inclusi");

  s.locate(kFirstRow + 2, 1);
  s.color(console::colors::kText);
  // The order of these tests matters: each message takes for granted that the causes above it are
  // ruled out, and only the last branch may index the pages.
  if (h.residue_letters == 0) {
    s.print("Il residuo è vuoto: non resta alcuna lettera da usare !"_cp);
  } else if (h.fitting.empty()) {
    s.print("Nessuna parola del dizionario si forma con le lettere del residuo !");
  } else if (h.shown.empty() && h.prefix.empty()) {
    // Reading length relies on its being set: words do fit and no prefix is typed, so only the
    // length can have emptied the list.
    s.print("Nessuna parola trovata ha " + std::to_string(*h.length) + " lettere !");
  } else if (h.shown.empty()) {
    s.print(std::string("Nessuna parola trovata comincia con «"_cp) + h.prefix + std::string("» !"_cp));
  } else {
    const std::vector<HintPage> pages = lay_out_hints(list, h.shown);
    const std::size_t at = page_of(pages, h.selected);
    const HintPage& page = pages[at];
    for (std::size_t k = 0; k < page.count; ++k) {
      const std::size_t place = page.first + k;
      // Words run down a column before the next one starts: with width 12, word 17 of the page
      // lands on row 8, column 13.
      s.locate(kFirstRow + static_cast<int>(k % kHintRows), 1 + static_cast<int>(k / kHintRows) * page.width);
      if (place == h.selected) {
        s.color(console::colors::kSelection);
      } else {
        s.color(console::colors::kText);
      }
      s.print(list.word(h.shown[place]));
    }
    s.locate(21, 1);
    draw_label(s, "Pagina");
    draw_number(s, static_cast<long long>(at + 1));
    draw_label(s, "di");
    draw_number(s, static_cast<long long>(pages.size()));
  }

  draw_key_hints(s, hint_keys());
}

}  // namespace

// The layout is worked out afresh for each drawing and each move, so no stored page can go stale
// when the shown words change.
std::vector<HintPage> lay_out_hints(const words::WordList& list, std::span<const words::WordIndex> shown) {
  std::vector<HintPage> pages;
  for (std::size_t first = 0; first < shown.size();) {
    // The words are longest first, so a page's first word is its longest.
    const int width = static_cast<int>(list.word(shown[first]).size()) + 2;
    // On an 80-column screen a first word of 10 letters gives width 12, 6 columns and 90 words.
    // The minimum of one column keeps count above zero, without which the loop would not end for a
    // very wide word.
    const int columns = std::max(1, console::kCols / width);
    const std::size_t count = std::min(shown.size() - first, static_cast<std::size_t>(columns * kHintRows));
    pages.push_back({first, count, width});
    first += count;
  }
  return pages;
}

// The residue is kept as a copy because F4 needs it again to find the fitting words. With no
// prefix or length yet, shown starts equal to fitting.
Hints Hints::of(const words::WordList& list, std::string_view residue) {
  Hints h;
  h.residue = residue;
  h.fitting = list.fitting(residue, h.names);
  h.shown = h.fitting;
  h.residue_letters = text::letter_count(residue);
  return h;
}

// A typed letter as the word list has it: capitals, accented letters as plain ones.
std::optional<char> typed_letter(console::Key key) {
  if (!key.is_character()) return std::nullopt;
  return text::phrase_letter(key.ch);
}

std::string no_list_note(const words::Loaded& loaded) {
  if (!loaded.problem) return {};
  // A list that was merely not found in the usual places gets advice on where to get one; a file
  // that was named gets its path and the reason instead.
  if (*loaded.problem == words::Problem::NotFound && !loaded.named) return std::string(kNoWordList);
  std::string reason;
  switch (*loaded.problem) {
    case words::Problem::NotFound: reason = " non esiste"; break;
    case words::Problem::NotRegularFile: reason = ": non è un file normale"_cp; break;
    case words::Problem::Unreadable: reason = ": lettura non riuscita"; break;
    case words::Problem::NoUsableWord: reason = ": nessuna parola utilizzabile"; break;
  }
  // The name is cut at its start when the row cannot hold it: its end says most.
  const std::string head = "Dizionario ";
  std::string name = console::utf8_to_cp437(loaded.path);
  // Both strings are in code page 437 by now, one byte to a character, so sizes are columns and
  // the cut cannot split a letter. For " non esiste" the room is 79 - 11 - 11 = 57: a path of 70
  // characters becomes three dots and its last 54.
  const std::size_t room = 79 - head.size() - reason.size();
  if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
  return head + name + reason;
}

namespace {

using session::Answer;
using session::Shown;
using Row = session::KeyRow<HintScreen, std::optional<std::string>>;

// The highlight moves within the page on view.
HintOutcome move(HintScreen& hs, console::Key key) {
  Hints& h = hs.hints;
  const std::vector<HintPage> pages = lay_out_hints(hs.list, h.shown);
  const std::size_t at = page_of(pages, h.selected);
  // Signed arithmetic lets Up from place 0 give -1, which the range test below refuses, where an
  // unsigned value would wrap round.
  const auto selected = static_cast<long long>(h.selected);
  long long place = selected;
  switch (key.name) {
    case KeyName::Down: place = selected + 1; break;
    case KeyName::Up: place = selected - 1; break;
    case KeyName::Right: place = selected + kHintRows; break;
    default: place = selected - kHintRows; break;
  }
  // Leaving the page is refused and not clamped: on a page of 20 words, Right from place 10 would
  // reach 25, so the highlight stays.
  if (pages.empty() || place < static_cast<long long>(pages[at].first) ||
      place >= static_cast<long long>(pages[at].first + pages[at].count)) {
    return Answer::Stay;
  }
  h.selected = static_cast<std::size_t>(place);
  return Answer::Redraw;
}

// Works over the whole list, so it can change the page as well. The empty check must come first,
// or size() - 1 would wrap.
HintOutcome first_or_last(HintScreen& hs, console::Key key) {
  Hints& h = hs.hints;
  if (h.shown.empty()) return Answer::Beep;
  const std::size_t to = key.name == KeyName::Home ? 0 : h.shown.size() - 1;
  if (to == h.selected) return Answer::Stay;
  h.selected = to;
  return Answer::Redraw;
}

// The highlight lands on the first word of the new page, not on the same row; draw then finds the
// page from the highlight alone.
HintOutcome turn_page(HintScreen& hs, console::Key key) {
  Hints& h = hs.hints;
  const std::vector<HintPage> pages = lay_out_hints(hs.list, h.shown);
  const std::size_t at = page_of(pages, h.selected);
  if (key.name == KeyName::PageDown) {
    if (at + 1 >= pages.size()) return Answer::Beep;
    h.selected = pages[at + 1].first;
  } else {
    if (pages.empty() || at == 0) return Answer::Beep;
    h.selected = pages[at - 1].first;
  }
  return Answer::Redraw;
}

HintOutcome type_letter(HintScreen& hs, console::Key key) {
  Hints& h = hs.hints;
  const std::optional<char> letter = typed_letter(key);
  if (!letter || h.prefix.size() >= kMaxPrefix) return Answer::Beep;
  // A letter that no word continues with is still accepted: the list goes empty, draw says so, and
  // BACKSPACE brings the words back. The length filter stays in force, as shown has already been
  // through it.
  h.prefix += *letter;
  // A longer prefix only narrows: the words on show are filtered, not the whole list again.
  h.shown = hs.list.with_prefix(h.shown, h.prefix);
  h.selected = 0;
  return Answer::Redraw;
}

HintOutcome take_letter_back(HintScreen& hs, console::Key) {
  Hints& h = hs.hints;
  if (h.prefix.empty()) return Answer::Beep;
  h.prefix.pop_back();
  show_words_again(h, hs.list);
  return Answer::Redraw;
}

HintOutcome choose(HintScreen& hs, console::Key) {
  const Hints& h = hs.hints;
  if (h.shown.empty()) return Answer::Beep;
  // The place is valid because each change of shown resets selected to 0 and the moves keep it
  // within the list.
  return HintOutcome::done(std::string(hs.list.word(h.shown[h.selected])));
}

HintOutcome close(HintScreen&, console::Key) { return HintOutcome::done(std::nullopt); }

// INS steps towards shorter words and CANC towards longer ones. Finding no further length is an
// error only when all lengths are already on show; otherwise it returns to all.
HintOutcome next_length_shown(HintScreen& hs, console::Key key) {
  Hints& h = hs.hints;
  const std::optional<std::size_t> next = next_length(h, hs.list, key.name == KeyName::Insert);
  if (!next && !h.length) return Answer::Beep;  // no word at all
  h.length = next;
  show_words_again(h, hs.list);
  return Answer::Redraw;
}

HintOutcome names_in_or_out(HintScreen& hs, console::Key) {
  Hints& h = hs.hints;
  h.names = h.names == words::Names::LeftOut ? words::Names::Included : words::Names::LeftOut;
  // The names choice is applied when the fitting words are made, so they are sought anew from the
  // residue; the prefix and length in force are then applied to them.
  h.fitting = hs.list.fitting(h.residue, h.names);
  show_words_again(h, hs.list);
  return Answer::Redraw;
}

HintOutcome help_page(HintScreen&, console::Key) { return HintOutcome::help(help::HelpPage::WordHints); }

// Several handlers name one key and let their last branch stand for the other: Left in move, End
// in first_or_last, PageUp in turn_page, CANC in next_length_shown. A key added to one of those
// rows needs a case of its own there.
const Row kHintKeys[] = {
    {{KeyName::Down, KeyName::Up, KeyName::Right, KeyName::Left},
     "[CURSORI]",
     "scegli la parola",
     Shown::Line1,
     move},
    {{KeyName::Home, KeyName::End}, "[HOME/END]", "prima/ultima", Shown::Line1, first_or_last},
    {{KeyName::PageUp, KeyName::PageDown}, "[PAGE ↑/↓]"_cp, "pagina", Shown::Line1, turn_page},
    {{session::kCharacters}, "LETTERE", "cerca le parole che cominciano con esse", Shown::Line2, type_letter},
    {{KeyName::Backspace}, "[BACKSPACE]", "ne toglie una", Shown::Line2, take_letter_back},
    {{KeyName::Enter}, "[INVIO]", "inserisci la parola nell'anagramma", Shown::Line3, choose},
    {{KeyName::Escape}, "[ESC]", "torna all'anagramma", Shown::Line3, close},
    {{KeyName::Insert, KeyName::Delete}, "[INS/CANC]", "lunghezza", Shown::HelpOnly, next_length_shown},
    {{KeyName::F4}, "[F4]", "nomi propri e sigle", Shown::HelpOnly, names_in_or_out},
    {{KeyName::F1}, "[F1]", "aiuto", Shown::HelpOnly, help_page},
};

}  // namespace

HintKeys hint_keys() { return kHintKeys; }

HintOutcome handle_hint_key(Hints& h, const words::WordList& list, console::Key key) {
  HintScreen hs{h, list};
  return session::dispatch(hint_keys(), hs, key, HintOutcome(Answer::Beep));
}

// Each opening starts from new Hints, so prefix, length and names choice do not outlast the page.
// The callbacks hold references to h, which stays alive because run_screen returns before this
// function does.
std::optional<std::string> pick_word(session::Program& p, const words::WordList& list,
                                     std::string_view residue, frame::RowWidth width, std::size_t own_words) {
  Hints h = Hints::of(list, residue);
  h.own_words = own_words;
  return session::run_screen<std::optional<std::string>>(
      p, {.draw = [&] { draw(p, h, list, width); },
          .on_key = [&](console::Key k) { return handle_hint_key(h, list, k); },
          .width = width});
}

}  // namespace workbench
