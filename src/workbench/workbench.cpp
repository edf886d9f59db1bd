// The workbench's ways in and its key loop: the model changes, the view draws what changed.
#include "workbench/workbench.h"

#include "files/files.h"
#include "help/help.h"
#include "phrase/phrase_screens.h"
#include "workbench/anagram_page.h"
#include "workbench_model/model.h"
#include "workbench/word_hints.h"
#include "workbench/workbench_view.h"

namespace workbench {

using app::Step;

namespace {

// ENTER: the phrase screen again when no file is tied, else straight to a fresh anagram.
Step start_again(app::Program& p) {
  app::Session& session = p.session;
  if (!session.tied()) {
    app::clear_screen(p);
    return app::step::PhraseScreen{};
  }
  return app::step::Workbench{app::step::WorkbenchOrigin::Again, std::nullopt};
}

// The workbench exactly as it was left, after a page of its own covered it: the residue in the
// view and colour it had, the phrase row if shown, the key help.
void draw_workbench_again(app::Program& p, const Model& m, ResidueLook look, console::RowWidth width) {
  app::clear_screen(p, width);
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
void warn_if_unsaved(app::Program& p, console::RowWidth width) {
  if (!p.session.tied()) files::warn_unsaved(p, files::UnsavedKind::Phrase, width);
}

// One turn per key until the anagram is complete or a key leaves the workbench. Rows are blanked
// in the width the workbench opened with.
Step key_loop(app::Program& p, Model& m, console::RowWidth width) {
  console::Screen& s = p.screen();
  console::Cursor at;
  AnagramRows anagram_rows;
  ResidueLook residue_look = ResidueLook::Plain;  // as the residue rows were last drawn
  bool draw = true;  // an invalid key goes straight back to the wait
  for (;;) {
    if (draw) {
      if (m.complete()) {
        return app::step::CompletionScreen{{false, {m.entry(), ""}}};
      }
      at = anagram_rows.draw(p, m, width);
    }
    draw = true;

    s.locate(at.row, at.col);
    s.show_cursor(true);
    s.cursor_shape(m.mode == Mode::InsertDelete ? console::CursorShape::Underline : console::CursorShape::Block);
    const KeyEffect e = handle_key(m, app::wait_key(p), p.random);
    if (e.invalid) {
      app::show_invalid_key(p, width);
      draw = false;
      continue;
    }
    switch (e.leave) {
      case Leave::Stay: break;
      case Leave::Help:
        help::show_help(p.con, m.mode == Mode::InsertDelete ? help::HelpPage::InsertDelete : help::HelpPage::SwapMove);
        draw_workbench_again(p, m, residue_look, width);
        continue;
      case Leave::SamePhrase: return start_again(p);
      case Leave::Hints:
      case Leave::Anagrams: {
        const words::Loaded& dictionary = p.dictionary.get();
        if (dictionary.problem) {
          // Said on the row of the invalid-key note, which the next key takes away.
          app::show_bottom_note(p, no_list_note(dictionary), width);
          draw = false;
          continue;
        }
        if (e.leave == Leave::Hints) {
          if (const std::optional<std::string> word = pick_word(p, dictionary.list, m.residue, width)) {
            place_word(m, *word, p.random);
            residue_look = ResidueLook::Plain;
          }
        } else {
          // The completion highlighted on the page is the one a copy takes: as the page shows it.
          const console::OfferedAnagram offer(p.con, [&p] { return highlighted_completion(p.screen()); });
          if (const std::optional<std::vector<std::string>> words =
                  pick_anagram(p, dictionary.list, m.residue, page_search(dictionary.scores, p.session.phrase()), width)) {
            place_words(m, *words, p.random);
            residue_look = ResidueLook::Plain;
          }
        }
        draw_workbench_again(p, m, residue_look, width);
        continue;
      }
      case Leave::EditPhrase:
        warn_if_unsaved(p, width);
        if (const std::optional<Step> next = phrase::edit_phrase(p)) return *next;
        // A cancelled edit comes back to the workbench as it was, but blanking whole rows from
        // then on, as the editor does.
        width = console::RowWidth::Full;
        draw_workbench_again(p, m, residue_look, width);
        continue;
      case Leave::Escape:
        warn_if_unsaved(p, width);
        if (m.anagram.empty()) return app::step::ProgramRestart{};
        return app::step::CompletionScreen{{true, m.partial()}};
    }
    if (e.key_help) draw_key_help(p, m.mode);
    if (e.residue != ResidueLook::Unchanged) {
      residue_look = e.residue;
      draw_residue(p, m, e.residue);
    }
    if (e.phrase_row) draw_phrase_row(p, m);
  }
}

// A fresh anagram on the phrase, or the partial entry picked in the viewer, then the keys.
Step run_workbench(app::Program& p, const std::optional<list::PartialHalves>& resume) {
  app::Session& session = p.session;
  session.list_file = app::new_anagram(session.list_file, session.list.count());
  Model m = resume ? Model::resumed(session.phrase(), *resume) : Model::fresh(session.phrase());
  // A short phrase leaves the right half of the screen alone: its rows are blanked 40 wide.
  const console::RowWidth width = session.phrase().size() > 39 ? console::RowWidth::Full : console::RowWidth::Half;
  redraw_workbench(p, m, width);
  return key_loop(p, m, width);
}

}  // namespace

Step enter_workbench(app::Program& p, const app::step::Workbench& way) {
  app::Session& session = p.session;
  if (way.origin == app::step::WorkbenchOrigin::Menu && session.list.full()) {
    // A full list is dropped here, so the workbench never runs with one; a partial entry
    // waiting to be taken up goes with the phrase screen to the next way in.
    session.list.entries.clear();
    session.list_file = app::untie(session.list_file);
    app::clear_screen(p);
    return app::step::PhraseScreen{way.resume};
  }
  return run_workbench(p, way.resume);
}

}  // namespace workbench
