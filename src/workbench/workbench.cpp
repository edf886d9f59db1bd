// The workbench's ways in and its key loop: the model changes, the view draws what changed.
#include "session/screen_runner.h"
#include "workbench/workbench.h"

#include "console/cp437.h"
#include "files/files.h"
#include "help/help.h"
#include "phrase/phrase_screens.h"
#include "workbench/anagram_page.h"
#include "workbench_model/model.h"
#include "workbench/word_hints.h"
#include "workbench/workbench_view.h"

namespace workbench {

using session::Step;

namespace {

// ENTER: the phrase screen again when no file is tied, else straight to a fresh anagram.
Step start_again(session::Program& p) {
  session::Session& session = p.session;
  if (!session.tied()) {
    frame::clear_screen(p.con);
    return session::step::PhraseScreen{};
  }
  return session::step::Workbench{session::step::WorkbenchOrigin::Again, std::nullopt};
}

// The workbench exactly as it was left, after a page of its own covered it: the residue in the
// view and colour it had, the phrase row if shown, the key help.
void draw_workbench_again(session::Program& p, const workbench_model::Model& m,
                          workbench_model::ResidueLook look, frame::RowWidth width) {
  frame::clear_screen(p.con, width);
  draw_residue(p, m, look);
  if (m.show_phrase) draw_phrase_row(p, m);
  draw_key_help(p, m.mode);
}

// The completion the whole-anagrams page highlights (its rows 6 to 20, in the highlight's
// colours from the row's start), as the page shows it; nothing when none is highlighted.
std::string highlighted_completion(const console::Screen& s) {
  constexpr int kFirst = 6;
  for (int row = kFirst; row < kFirst + kAnagramRows; ++row) {
    std::string text;
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& c = s.at(row, col);
      if (c.fg != console::colors::kSelection.fg || c.bg != console::colors::kSelection.bg) break;
      text += static_cast<char>(c.ch);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) return text;
  }
  return {};
}

// With no file tied to the phrase, the unsaved-phrase warning comes before leaving.
void warn_if_unsaved(session::Program& p, frame::RowWidth width) {
  if (!p.session.tied()) files::warn_unsaved(p, files::UnsavedKind::Phrase, width);
}

}  // namespace

struct Bench {
  session::Program& p;
  workbench_model::Model& m;
  frame::RowWidth width;  // rows are blanked in the width the workbench opened with
  AnagramRows anagram_rows;
  workbench_model::ResidueLook residue_look =
      workbench_model::ResidueLook::Plain;        // as the residue rows were last drawn
  console::Cursor at;                             // where the next character goes
};

namespace {

using console::KeyName;
using session::Answer;
using session::Shown;
using BenchOutcome = session::Outcome<Step>;
using Row = session::KeyRow<Bench, Step>;

// After every key the workbench keeps: the anagram complete goes to the completion screen.
BenchOutcome stay_unless_complete(const Bench& b) {
  if (b.m.complete()) return BenchOutcome::done(session::step::CompletionScreen{{false, {b.m.entry(), ""}}});
  return Answer::Redraw;
}

// A key for the model: what it changed is drawn again.
BenchOutcome edit(Bench& b, console::Key key) {
  const workbench_model::KeyEffect e = workbench_model::handle_key(b.m, key, b.p.random);
  if (e.invalid) return Answer::Invalid;
  if (e.key_help) draw_key_help(b.p, b.m.mode);
  if (e.residue != workbench_model::ResidueLook::Unchanged) {
    b.residue_look = e.residue;
    draw_residue(b.p, b.m, e.residue);
  }
  if (e.phrase_row) draw_phrase_row(b.p, b.m);
  return stay_unless_complete(b);
}

BenchOutcome help_page(Bench& b, console::Key) {
  return BenchOutcome::help(b.m.mode == workbench_model::Mode::InsertDelete ? help::HelpPage::InsertDelete
                                                                            : help::HelpPage::SwapMove);
}

BenchOutcome same_phrase(Bench& b, console::Key) { return BenchOutcome::done(start_again(b.p)); }

// F2 and F3: a page of the word list over the workbench, which comes back as it was.
BenchOutcome word_list_page(Bench& b, console::Key key) {
  session::Program& p = b.p;
  const words::Loaded& dictionary = p.dictionary.get();
  // Said on the row of the invalid-key note, which the next key takes away.
  if (dictionary.problem) return BenchOutcome::with_note(no_list_note(dictionary));
  if (key == KeyName::F2) {
    if (const std::optional<std::string> word = pick_word(p, dictionary.list, b.m.residue, b.width, dictionary.own_words)) {
      workbench_model::place_word(b.m, *word, p.random);
      b.residue_look = workbench_model::ResidueLook::Plain;
    }
  } else {
    // The completion highlighted on the page is the one a copy takes: as the page shows it.
    const console::OfferedAnagram offer(p.con, [&p] { return highlighted_completion(p.screen()); });
    if (const std::optional<std::vector<std::string>> words =
            pick_anagram(p, dictionary.list, b.m.residue, page_search(dictionary.scores, p.session.phrase()), b.width,
                         dictionary.own_words)) {
      workbench_model::place_words(b.m, *words, p.random);
      b.residue_look = workbench_model::ResidueLook::Plain;
    }
  }
  draw_workbench_again(p, b.m, b.residue_look, b.width);
  return stay_unless_complete(b);
}

BenchOutcome edit_phrase(Bench& b, console::Key) {
  warn_if_unsaved(b.p, b.width);
  if (const std::optional<Step> next = phrase::edit_phrase(b.p)) return BenchOutcome::done(*next);
  // A cancelled edit comes back to the workbench as it was, but blanking whole rows from then on,
  // as the editor does.
  b.width = frame::RowWidth::Full;
  draw_workbench_again(b.p, b.m, b.residue_look, b.width);
  return stay_unless_complete(b);
}

BenchOutcome break_off(Bench& b, console::Key) {
  warn_if_unsaved(b.p, b.width);
  if (b.m.anagram.empty()) return BenchOutcome::done(session::step::ProgramRestart{});
  return BenchOutcome::done(session::step::CompletionScreen{{true, b.m.partial()}});
}

using namespace console::literals;

// The rows of each box in the box's order, then the pages beside it and F1.
constexpr Row kSwapMoveKeys[] = {
    {{session::kCharacters}, "LETTERE     scambia puntato con residuo"_cp, "", Shown::Box, edit},
    {{KeyName::PageUp}, "[PAGE ↑]  mostra/nascondi la frase iniziale"_cp, "", Shown::Box, edit},
    {{KeyName::PageDown}, "[PAGE ↓]  switch vocali+consonanti"_cp, "", Shown::Box, edit},
    {{KeyName::Left, KeyName::Right}, "[CURSOR◄ ►] sposta il cursore"_cp, "", Shown::Box, edit},
    {{KeyName::CtrlLeft, KeyName::CtrlRight},
     "[CTRL]+◄ ►  sposta la lettera puntata"_cp,
     "",
     Shown::Box,
     edit},
    {{KeyName::Home}, "[HOME]      cursore a inizio riga"_cp, "", Shown::Box, edit},
    {{KeyName::End}, "[END]       cursore a fine riga"_cp, "", Shown::Box, edit},
    {{KeyName::Enter}, "[INVIO]     riparti con la STESSA frase"_cp, "", Shown::Box, same_phrase},
    {{KeyName::CtrlEnter}, "[CTRL+INVIO] modifica la frase"_cp, "", Shown::Box, edit_phrase},
    {{KeyName::Escape}, "[ESC]       break (o anagramma parziale)"_cp, "", Shown::Box, break_off},
    {{KeyName::Down}, "[CURSOR ↓]  rimescola il residuo"_cp, "", Shown::Box, edit},
    {{KeyName::Up}, "[CURSOR ↑]  residuo in ordine alfabetico"_cp, "", Shown::Box, edit},
    {{KeyName::Insert}, "[INS]  passa al modo INSERT/CANC"_cp, "", Shown::Box, edit},
    {{KeyName::F2}, "[F2]  parole suggerite", "", Shown::Beside, word_list_page},
    {{KeyName::F3}, "[F3]  anagrammi del residuo", "", Shown::Beside, word_list_page},
    {{KeyName::F1}, "[F1]", "aiuto", Shown::HelpOnly, help_page},
};

constexpr Row kInsertDeleteKeys[] = {
    {{session::kCharacters}, "LETTERE/[SPACE] inserisci lettera/spazio"_cp, "", Shown::Box, edit},
    {{KeyName::PageUp}, "[PAGE ↑]  mostra/nascondi la frase iniziale"_cp, "", Shown::Box, edit},
    {{KeyName::PageDown}, "[PAGE ↓]  switch vocali+consonanti"_cp, "", Shown::Box, edit},
    {{KeyName::Left, KeyName::Right}, "[CURSOR◄ ►] sposta il cursore"_cp, "", Shown::Box, edit},
    {{KeyName::Delete}, "[CANC]      cancella DOPO il cursore"_cp, "", Shown::Box, edit},
    {{KeyName::Backspace}, "[BACKSPACE] cancella PRIMA del cursore"_cp, "", Shown::Box, edit},
    {{KeyName::Home}, "[HOME]      cursore a inizio riga"_cp, "", Shown::Box, edit},
    {{KeyName::End}, "[END]       cursore a fine riga"_cp, "", Shown::Box, edit},
    {{KeyName::Enter}, "[INVIO]     riparti con la STESSA frase"_cp, "", Shown::Box, same_phrase},
    {{KeyName::CtrlEnter}, "[CTRL+INVIO] modifica la frase"_cp, "", Shown::Box, edit_phrase},
    {{KeyName::Escape}, "[ESC]       break (o anagramma parziale)"_cp, "", Shown::Box, break_off},
    {{KeyName::Down}, "[CURSOR ↓]  rimescola il residuo"_cp, "", Shown::Box, edit},
    {{KeyName::Up}, "[CURSOR ↑]  residuo in ordine alfabetico"_cp, "", Shown::Box, edit},
    {{KeyName::Insert}, "[INS]  passa al modo SCAMBIA/SPOSTA"_cp, "", Shown::Box, edit},
    {{KeyName::F2}, "[F2]  parole suggerite", "", Shown::Beside, word_list_page},
    {{KeyName::F3}, "[F3]  anagrammi del residuo", "", Shown::Beside, word_list_page},
    {{KeyName::F1}, "[F1]", "aiuto", Shown::HelpOnly, help_page},
};

// One key after another until the anagram is complete or a key leaves the workbench.
Step key_loop(session::Program& p, workbench_model::Model& m, frame::RowWidth width) {
  Bench b{p, m, width, {}, workbench_model::ResidueLook::Plain, {}};
  if (m.complete()) return session::step::CompletionScreen{{false, {m.entry(), ""}}};
  b.at = b.anagram_rows.draw(p, m, b.width);
  console::Screen& s = p.screen();
  return session::run_screen<Step>(
      p, {.draw =
              [&] {
                draw_workbench_again(p, m, b.residue_look, b.width);
                b.at = b.anagram_rows.draw(p, m, b.width);
              },
          .redraw = [&] { b.at = b.anagram_rows.draw(p, m, b.width); },
          .on_key =
              [&](console::Key k) {
                return session::dispatch(workbench_keys(m.mode), b, k, BenchOutcome(Answer::Invalid));
              },
          .width_from = &b.width,
          .before_key =
              [&] {
                s.locate(b.at.row, b.at.col);
                s.show_cursor(true);
                s.cursor_shape(m.mode == workbench_model::Mode::InsertDelete ? console::CursorShape::Underline
                                                                             : console::CursorShape::Block);
              },
          .draw_on_open = false});
}

// A fresh anagram on the phrase, or the partial entry picked in the viewer, then the keys.
Step run_workbench(session::Program& p, const std::optional<anagram_list::PartialHalves>& resume) {
  session::Session& session = p.session;
  session.list_file = session::new_anagram(session.list_file, session.list.count());
  workbench_model::Model m = resume ? workbench_model::Model::resumed(session.phrase(), *resume)
                                    : workbench_model::Model::fresh(session.phrase());
  // A short phrase leaves the right half of the screen alone: its rows are blanked 40 wide.
  const frame::RowWidth width = session.phrase().size() > 39 ? frame::RowWidth::Full : frame::RowWidth::Half;
  redraw_workbench(p, m, width);
  return key_loop(p, m, width);
}

}  // namespace

BenchKeys workbench_keys(workbench_model::Mode mode) {
  if (mode == workbench_model::Mode::InsertDelete) return kInsertDeleteKeys;
  return kSwapMoveKeys;
}

Step enter_workbench(session::Program& p, const session::step::Workbench& way) {
  session::Session& session = p.session;
  if (way.origin == session::step::WorkbenchOrigin::Menu && session.list.full()) {
    // A full list is dropped here, so the workbench never runs with one; a partial entry
    // waiting to be taken up goes with the phrase screen to the next way in.
    session.list.entries.clear();
    session.list_file = session::untie(session.list_file);
    frame::clear_screen(p.con);
    return session::step::PhraseScreen{way.resume};
  }
  return run_workbench(p, way.resume);
}

}  // namespace workbench
