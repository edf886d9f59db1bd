// The new-phrase entry screen, and the phrase screen with its menu.
#include "session/screen_runner.h"
#include "session/menu.h"
#include "console/cp437.h"
#include "frame/prompt.h"
#include "files/files.h"
#include "help/help.h"
#include "phrase/phrase_screens.h"
#include "text/text.h"

namespace phrase {

using namespace console::literals;
using session::MenuText;

namespace {

// The count line and the phrase. The count line follows whatever stands on screen, one line
// down; the phrase always goes on row 12.
void show_phrase(session::Program& p) {
  const session::Session& session = p.session;
  console::Screen& s = p.screen();
  s.newline();
  session::print_count_line(p, text::letter_count(session.phrase()));
  s.locate(11, 1);
  s.newline();
  s.color(console::colors::kText);
  s.print_line(session.phrase());
}

}  // namespace

session::Step phrase_entry(session::Program& p) {
  console::Screen& s = p.screen();
  frame::clear_screen(p.con);
  s.color(console::colors::kTitle);
  s.print_line("          NUOVA FRASE DA ANAGRAMMARE !          ");
  s.newline();
  s.color(console::colors::kLabel);
  s.print_line("Inserisci la parola o frase da anagrammare,");
  s.print_line("sostituendo le eventuali lettere accentate (àèéòìù) con le corrispondenti"_cp);
  s.print_line("senza l'accento. I caratteri NON alfabetici e gli spazi in eccesso ");
  s.print_line("verranno eliminati.");
  s.print_line("Per ripartire dall'inizio, premi solo [INVIO] ! ");
  s.locate(9, 1);
  s.color(console::colors::kText);
  s.show_cursor(true);
  s.cursor_shape(console::CursorShape::Underline);
  s.print("? ");
  // The console's maximum (three rows of reply) leaves room for a phrase of 120 letters with
  // as much again in blanks and punctuation, and keeps the count line above the menu.
  std::optional<std::string> phrase = text::normal_form(frame::line_input(p.con));
  if (!phrase) return session::step::RestartFromStart{};
  p.session.list.phrase = std::move(*phrase);
  return session::step::PhraseScreen{};
}

session::Step phrase_screen(session::Program& p, const std::optional<anagram_list::PartialHalves>& resume) {
  session::Session& session = p.session;
  for (;;) {
    show_phrase(p);
    if (session.phrase().size() > text::kMaxPhraseLength) {
      frame::show_message(p.con, 17, "Troppo LUNGA (> 120 caratteri) ! Premi un tasto");
      session::any_key(p);
      return session::step::RestartFromStart{};
    }

    const bool can_save = !session.tied() && !session.folder.full();
    const help::HelpPage help_page = session.tied() ? help::HelpPage::PhraseFromFile : help::HelpPage::NewPhrase;
    const std::optional<MenuText> choice =
        can_save ? session::select_from_menu(p, 17,
                                             {MenuText::AnagramPhrase, MenuText::RestartFromStart,
                                              MenuText::EditPhrase, MenuText::SavePhrase},
                                             help_page)
                 : session::select_from_menu(
                       p, 17, {MenuText::AnagramPhrase, MenuText::RestartFromStart, MenuText::EditPhrase},
                       help_page);
    if (!choice) {
      frame::clear_screen(p.con);
      continue;
    }
    // A list in no file goes with the phrase it belongs to: the same warning as the completion
    // menus give before these choices.
    const bool list_unsaved = session.list.count() > 0 && !session.tied();
    if ((*choice == MenuText::RestartFromStart || *choice == MenuText::EditPhrase) && list_unsaved) {
      files::warn_unsaved(p, files::UnsavedKind::List);
    }
    switch (*choice) {
      case MenuText::AnagramPhrase:
        return session::step::Workbench{session::step::WorkbenchOrigin::Menu, resume};
      // A cancelled edit and a save keep the phrase, and with it the partial entry waiting.
      case MenuText::EditPhrase:
        return edit_phrase(p).value_or(session::step::PhraseScreen{resume});
      case MenuText::SavePhrase:
        files::save_phrase(p);
        return session::step::PhraseScreen{resume};
      default:
        return session::step::RestartFromStart{};
    }
  }
}

}  // namespace phrase
