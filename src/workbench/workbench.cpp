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
  if (!session.file.tied()) {
    session.frame.clear_width = console::RowWidth::Full;
    app::clear_screen(p);
    return Step::PhraseScreen;
  }
  session.file.link = app::FileLink::Tied;
  return Step::WorkbenchSamePhrase;
}

// The workbench exactly as it was left, after a page of its own covered it: the residue in the
// view and colour it had, the phrase row if shown, the key help.
void draw_workbench_again(app::Program& p, const Model& m, ResidueLook look) {
  app::clear_screen(p);
  draw_residue(p, m, look);
  if (m.show_phrase) draw_phrase_row(p, m);
  draw_key_help(p, m.mode);
}

// With no file tied to the phrase, the unsaved-phrase warning comes before leaving.
void warn_if_unsaved(app::Program& p) {
  if (!p.session.file.tied()) files::warn_unsaved(p, files::UnsavedKind::Phrase);
}

// One turn per key until the anagram is complete or a key leaves the workbench.
Step key_loop(app::Program& p, Model& m) {
  app::Session& session = p.session;
  console::Screen& s = p.screen();
  console::Cursor at;
  AnagramRows anagram_rows;
  ResidueLook residue_look = ResidueLook::Plain;  // as the residue rows were last drawn
  bool draw = true;  // an invalid key goes straight back to the wait
  for (;;) {
    if (draw) {
      if (m.complete()) {
        session.completion = {false, {m.entry(), ""}};
        return Step::CompletionScreen;
      }
      at = anagram_rows.draw(p, m);
    }
    draw = true;

    s.locate(at.row, at.col);
    s.show_cursor(true);
    s.cursor_shape(m.mode == Mode::InsertDelete ? console::CursorShape::Underline : console::CursorShape::Block);
    const KeyEffect e = handle_key(m, app::wait_key(p), p.random);
    if (e.invalid) {
      app::show_invalid_key(p);
      draw = false;
      continue;
    }
    switch (e.leave) {
      case Leave::Stay: break;
      case Leave::Help:
        help::show_help(p.con, m.mode == Mode::InsertDelete ? help::HelpPage::InsertDelete : help::HelpPage::SwapMove);
        draw_workbench_again(p, m, residue_look);
        continue;
      case Leave::SamePhrase: return start_again(p);
      case Leave::Hints:
      case Leave::Anagrams: {
        const words::Loaded& dictionary = p.dictionary.get();
        if (dictionary.problem) {
          // Said on the row of the invalid-key note, which the next key takes away.
          app::show_bottom_note(p, no_list_note(dictionary));
          draw = false;
          continue;
        }
        if (e.leave == Leave::Hints) {
          if (const std::optional<std::string> word = pick_word(p, dictionary.list, m.residue)) {
            place_word(m, *word, p.random);
            residue_look = ResidueLook::Plain;
          }
        } else if (const std::optional<std::vector<std::string>> words = pick_anagram(p, dictionary.list, m.residue)) {
          place_words(m, *words, p.random);
          residue_look = ResidueLook::Plain;
        }
        draw_workbench_again(p, m, residue_look);
        continue;
      }
      case Leave::EditPhrase:
        warn_if_unsaved(p);
        if (const std::optional<Step> next = phrase::edit_phrase(p)) return *next;
        // A cancelled edit comes back to the workbench as it was.
        draw_workbench_again(p, m, residue_look);
        continue;
      case Leave::Escape:
        warn_if_unsaved(p);
        if (m.anagram.empty()) return Step::ProgramRestart;
        session.completion = {true, m.partial()};
        return Step::CompletionScreen;
    }
    if (e.key_help) draw_key_help(p, m.mode);
    if (e.residue != ResidueLook::Unchanged) {
      residue_look = e.residue;
      draw_residue(p, m, e.residue);
    }
    if (e.phrase_row) draw_phrase_row(p, m);
  }
}

}  // namespace

Step enter_workbench(app::Program& p, bool from_phrase_menu) {
  app::Session& session = p.session;
  if (!from_phrase_menu) session.phrase = session.list.phrase;
  if (session.list.full()) {
    // A full list is dropped here, so the workbench never runs with one; a partial entry
    // waiting to be taken up stays.
    session.list.entries.clear();
    session.file.link = app::FileLink::None;
    app::clear_screen(p);
    return Step::PhraseScreen;
  }
  return run_workbench(p);
}

Step run_workbench(app::Program& p) {
  app::Session& session = p.session;
  session.list_state = session.list.count() != 0 ? app::ListState::Earlier : app::ListState::Empty;
  Model m = session.resume ? Model::resumed(session.phrase, *session.resume) : Model::fresh(session.phrase);
  session.resume.reset();
  session.frame.clear_width = session.phrase.size() > 39 ? console::RowWidth::Full : console::RowWidth::Half;
  redraw_workbench(p, m);
  return key_loop(p, m);
}

}  // namespace workbench
