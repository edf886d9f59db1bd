// The phrase editor: the phrase changed in place on rows 6 and 7, confirmed or cancelled.
#include "session/screen_runner.h"
#include "console/cp437.h"
#include "help/help.h"
#include "text/edit_line.h"
#include "phrase/phrase_screens.h"
#include "text/text.h"

namespace phrase {

namespace {

// Paints only the two text rows and the cursor, so it serves both the first drawing and the
// repaint after each change. The rows are cleared first, or a shortened text would leave its old
// last characters behind.
void draw_text(session::Program& p, const text::EditLine& line) {
  console::Screen& s = p.screen();
  frame::clear_rows(p.con, 6, 2, frame::RowWidth::Full);
  s.locate(6, 1);
  // Only a phrase loaded from a hand-made file could be longer than the two rows; the rest
  // comes into view as characters are deleted.
  s.print(std::string_view(line.text).substr(0, text::kEditCells));
  s.show_cursor(true);
  s.cursor_shape(console::CursorShape::Underline);
  // The position counts from 1 over both rows: with 80 columns, 80 is the last cell of row 6 and
  // 81 becomes column 1 of row 7.
  if (line.pos <= console::kCols) {
    s.locate(6, line.pos);
  } else {
    s.locate(7, line.pos - console::kCols);
  }
}

void draw_screen(session::Program& p, const text::EditLine& line) {
  console::Screen& s = p.screen();
  frame::clear_screen(p.con);
  s.color(console::colors::kTitle);
  s.print("      MODIFICA LA FRASE !     ");
  s.locate(15, 1);
  s.color(console::colors::kLabel);
  s.print_line("---- Usa i tasti-cursore per spostarti lungo la frase");
  s.print_line("---- [HOME] --> inizio frase; [END] --> fine frase");
  s.print_line("---- [BACKSPACE] cancella PRIMA del cursore");
  s.print_line("---- [CANC] cancella SOTTO il cursore");
  s.print_line("---- Inserisci solo LETTERE o SPAZI (PRIMA del cursore)");
  s.newline();
  s.print_line("Infine: premi [INVIO] per confermare la modifica,");
  s.print_line("o [ESC] per annullarla e tornare al menu precedente");
  draw_text(p, line);
}

}  // namespace

std::optional<std::string> run_phrase_editor(session::Program& p, std::string_view phrase) {
  // The editor works on its own copy, with the cursor on the first character. The line lives
  // outside the callbacks, which share it by reference, so text and cursor last from key to key.
  text::EditLine line{std::string(phrase), 1};
  using Edited = std::optional<std::string>;
  return session::run_screen<Edited>(p,
                                     {.draw = [&] { draw_screen(p, line); },
                                      .redraw = [&] { draw_text(p, line); },
                                      .on_key = [&](console::Key key) -> session::Outcome<Edited> {
                                        // Taken before edit_key sees the key, so asking for help
                                        // leaves the line as it is.
                                        if (key == console::KeyName::F1)
                                          return session::Outcome<Edited>::help(help::HelpPage::PhraseEditor);
                                        switch (text::edit_key(line, key)) {
                                          case text::EditOutcome::Confirm:
                                            // Runs are merged only on confirming, so blanks may
                                            // stand side by side while the user types. A blank at
                                            // either end stays here; edit_phrase has it trimmed.
                                            text::collapse_runs(line.text, ' ');
                                            frame::clear_screen(p.con);
                                            return session::Outcome<Edited>::done(line.text);
                                          case text::EditOutcome::Cancel:
                                            frame::clear_screen(p.con);
                                            // Nothing means cancelled; a confirmed line with no
                                            // text comes back as an empty string instead, and
                                            // edit_phrase treats the two differently.
                                            return session::Outcome<Edited>::done(std::nullopt);
                                          case text::EditOutcome::Changed:
                                            return session::Answer::Redraw;
                                          case text::EditOutcome::Ignored:
                                            break;
                                        }
                                        return session::Answer::Stay;
                                      }});
}

std::optional<session::Step> edit_phrase(session::Program& p) {
  std::optional<std::string> edited = run_phrase_editor(p, p.session.phrase());
  // Leaves before the session is touched, so a cancelled edit keeps the phrase, its list and the
  // file link.
  if (!edited) return std::nullopt;
  // A confirmed edit is a new phrase, even when nothing was changed: the list and the file
  // link go before the phrase is checked.
  session::Session& session = p.session;
  session.list_file = session::ListFile::Empty;
  session.list.entries.clear();
  std::optional<std::string> phrase = text::renormal_form(*edited);
  // An edit of blanks alone ends here, with the list already emptied.
  if (!phrase) return session::step::RestartFromStart{};
  session.list.phrase = std::move(*phrase);
  // Carries no partial entry, unlike the step phrase_screen builds after a cancelled edit: that
  // entry belonged to the old phrase.
  return session::step::PhraseScreen{};
}

}  // namespace phrase
