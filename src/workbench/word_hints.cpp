// The word-hints page: its layout in columns, its keys and its drawing.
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

constexpr int kFirstRow = 6;

// Where a word list can be had, said in one row when there is none.
#ifdef _WIN32
constexpr std::string_view kNoWordList = "Nessun dizionario: italian.txt accanto al programma, o ROTALETTERINO_WORDS";
#elif defined(__EMSCRIPTEN__)
constexpr std::string_view kNoWordList = "Nessun dizionario: manca il file italian.txt accanto alla pagina";
#else
constexpr std::string_view kNoWordList = "Nessun dizionario: installa witalian o imposta ROTALETTERINO_WORDS";
#endif

std::size_t page_of(const std::vector<HintPage>& pages, std::size_t selected) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (selected < pages[i].first + pages[i].count) return i;
  }
  return pages.empty() ? 0 : pages.size() - 1;
}

// The words of the given length among words, in their order.
std::vector<words::WordIndex> of_length(const words::WordList& list, std::vector<words::WordIndex> words,
                                        std::optional<std::size_t> length) {
  if (length) std::erase_if(words, [&](words::WordIndex w) { return list.length(w) != *length; });
  return words;
}

void show_words_again(Hints& h, const words::WordList& list) {
  h.shown = of_length(list, list.with_prefix(h.fitting, h.prefix), h.length);
  h.selected = 0;
}

// The next length to show, shorter (or longer) than the one shown, among the lengths of the
// words that begin with the prefix: from all lengths to the longest (or shortest), and from the
// last back to all.
std::optional<std::size_t> next_length(const Hints& h, const words::WordList& list, bool shorter) {
  std::optional<std::size_t> best;
  for (words::WordIndex w : list.with_prefix(h.fitting, h.prefix)) {
    const std::size_t n = list.length(w);
    if (h.length && (shorter ? n >= *h.length : n <= *h.length)) continue;
    if (!best || (shorter ? n > *best : n < *best)) best = n;
  }
  return best;
}

void draw(app::Program& p, const Hints& h, const words::WordList& list, console::RowWidth width) {
  console::Screen& s = p.screen();
  app::clear_screen(p, width);
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(console::colors::kTitle);
  s.print("        PAROLE CHE SI FORMANO CON IL RESIDUO        ");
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
  if (h.residue_letters == 0) {
    s.print("Il residuo è vuoto: non resta alcuna lettera da usare !"_cp);
  } else if (h.fitting.empty()) {
    s.print("Nessuna parola del dizionario si forma con le lettere del residuo !");
  } else if (h.shown.empty() && h.prefix.empty()) {
    s.print("Nessuna parola trovata ha " + std::to_string(*h.length) + " lettere !");
  } else if (h.shown.empty()) {
    s.print(std::string("Nessuna parola trovata comincia con «"_cp) + h.prefix + std::string("» !"_cp));
  } else {
    const std::vector<HintPage> pages = lay_out_hints(list, h.shown);
    const std::size_t at = page_of(pages, h.selected);
    const HintPage& page = pages[at];
    for (std::size_t k = 0; k < page.count; ++k) {
      const std::size_t place = page.first + k;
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

  s.locate(22, 1);
  s.color(console::colors::kLabel);
  s.print_line("[CURSORI] scegli la parola  -  [HOME/END] prima/ultima  -  [PAGE ↑/↓] pagina"_cp);
  s.print_line("LETTERE cerca le parole che cominciano con esse  -  [BACKSPACE] ne toglie una");
  // Row 24 takes no line end, or rows 1 to 24 would scroll.
  s.print("[INVIO] inserisci la parola nell'anagramma  -  [ESC] torna all'anagramma");
  s.color(console::colors::kText);
}

}  // namespace

std::vector<HintPage> lay_out_hints(const words::WordList& list, std::span<const words::WordIndex> shown) {
  std::vector<HintPage> pages;
  for (std::size_t first = 0; first < shown.size();) {
    // The words are longest first, so a page's first word is its longest.
    const int width = static_cast<int>(list.word(shown[first]).size()) + 2;
    const int columns = std::max(1, console::kCols / width);
    const std::size_t count = std::min(shown.size() - first, static_cast<std::size_t>(columns * kHintRows));
    pages.push_back({first, count, width});
    first += count;
  }
  return pages;
}

Hints Hints::of(const words::WordList& list, std::string_view residue) {
  Hints h;
  h.residue = residue;
  h.fitting = list.fitting(residue, h.names);
  h.shown = h.fitting;
  h.residue_letters = phrase::letter_count(residue);
  return h;
}

// A typed letter as the word list has it: capitals, accented letters as plain ones.
std::optional<char> typed_letter(console::Key key) {
  if (!key.is_character()) return std::nullopt;
  return phrase::phrase_letter(key.ch);
}

std::string no_list_note(const words::Loaded& loaded) {
  if (!loaded.problem) return {};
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
  const std::size_t room = 79 - head.size() - reason.size();
  if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
  return head + name + reason;
}

HintAction handle_hint_key(Hints& h, const words::WordList& list, console::Key key) {
  const std::vector<HintPage> pages = lay_out_hints(list, h.shown);
  const std::size_t at = page_of(pages, h.selected);
  // Moves keep to the page on view; PAGE keys go from page to page.
  const auto move_to = [&](long long place) {
    if (pages.empty() || place < static_cast<long long>(pages[at].first) ||
        place >= static_cast<long long>(pages[at].first + pages[at].count)) {
      return HintAction::Stay;
    }
    h.selected = static_cast<std::size_t>(place);
    return HintAction::Redraw;
  };
  const auto selected = static_cast<long long>(h.selected);
  switch (key.name) {
    case KeyName::Escape: return HintAction::Close;
    case KeyName::F1: return HintAction::Help;
    case KeyName::Enter: return h.shown.empty() ? HintAction::Beep : HintAction::Choose;
    case KeyName::Down: return move_to(selected + 1);
    case KeyName::Up: return move_to(selected - 1);
    case KeyName::Right: return move_to(selected + kHintRows);
    case KeyName::Left: return move_to(selected - kHintRows);
    case KeyName::PageDown:
      if (at + 1 >= pages.size()) return HintAction::Beep;
      h.selected = pages[at + 1].first;
      return HintAction::Redraw;
    case KeyName::PageUp:
      if (pages.empty() || at == 0) return HintAction::Beep;
      h.selected = pages[at - 1].first;
      return HintAction::Redraw;
    case KeyName::Home:
    case KeyName::End: {
      if (h.shown.empty()) return HintAction::Beep;
      const std::size_t to = key.name == KeyName::Home ? 0 : h.shown.size() - 1;
      if (to == h.selected) return HintAction::Stay;
      h.selected = to;
      return HintAction::Redraw;
    }
    case KeyName::Insert:
    case KeyName::Delete: {
      const std::optional<std::size_t> next = next_length(h, list, key.name == KeyName::Insert);
      if (!next && !h.length) return HintAction::Beep;  // no word at all
      h.length = next;
      show_words_again(h, list);
      return HintAction::Redraw;
    }
    case KeyName::F4:
      h.names = h.names == words::Names::LeftOut ? words::Names::Included : words::Names::LeftOut;
      h.fitting = list.fitting(h.residue, h.names);
      show_words_again(h, list);
      return HintAction::Redraw;
    case KeyName::Backspace:
      if (h.prefix.empty()) return HintAction::Beep;
      h.prefix.pop_back();
      show_words_again(h, list);
      return HintAction::Redraw;
    default: break;
  }
  const std::optional<char> letter = typed_letter(key);
  if (!letter || h.prefix.size() >= kMaxPrefix) return HintAction::Beep;
  h.prefix += *letter;
  // A longer prefix only narrows: the words on show are filtered, not the whole list again.
  h.shown = list.with_prefix(h.shown, h.prefix);
  h.selected = 0;
  return HintAction::Redraw;
}

std::optional<std::string> pick_word(app::Program& p, const words::WordList& list, std::string_view residue,
                                     console::RowWidth width) {
  Hints h = Hints::of(list, residue);
  draw(p, h, list, width);
  for (;;) {
    switch (handle_hint_key(h, list, app::wait_key(p))) {
      case HintAction::Stay: break;
      case HintAction::Redraw: draw(p, h, list, width); break;
      case HintAction::Beep: p.con.beep(); break;
      case HintAction::Choose: return std::string(list.word(h.shown[h.selected]));
      case HintAction::Close: return std::nullopt;
      case HintAction::Help:
        help::show_help(p.con, help::HelpPage::WordHints);
        draw(p, h, list, width);
        break;
    }
  }
}

}  // namespace workbench
