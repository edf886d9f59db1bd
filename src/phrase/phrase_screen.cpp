// The new-phrase entry screen, the phrase screen with its menu, and the re-normalisation of an
// edited phrase.
#include "app/menu.h"
#include "console/cp437.h"
#include "help/help.h"
#include "phrase/phrase.h"

namespace phrase {

using namespace console::literals;

namespace {

enum MenuText { kSavePhrase = 4, kAnagram = 5, kRestart = 13, kEditPhrase = 14 };

// The count line and the phrase. The count line follows whatever stands on screen, one line
// down; the phrase always goes on row 12.
void show_phrase(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  s.newline();
  print_count_line(p, letter_count(st.PHRASE));
  s.locate(11, 1);
  s.newline();
  s.color(15, 0);
  s.print_line(st.PHRASE);
  st.ANAGRAM_LIST[0] = st.PHRASE;
}

}  // namespace

int letter_count(std::string phrase) { return static_cast<int>(STRIN(phrase).size()); }

void print_count_line(app::Program& p, int letters) {
  console::Screen& s = p.screen();
  s.color(14, 0);
  s.print("La frase da anagrammare (");
  s.color(15, 0);
  s.print_number(letters);
  s.color(14, 0);
  s.print_line("lettere) è:"_cp);
}

app::Step PHRASE_ENTRY(app::Program& p) {
  console::Screen& s = p.screen();
  app::CSC(p, 1);
  s.color(31, 1);
  s.print_line("          NUOVA FRASE DA ANAGRAMMARE !          ");
  s.newline();
  s.color(14, 0);
  s.print_line("Inserisci la parola o frase da anagrammare,");
  s.print_line("sostituendo le eventuali lettere accentate (àèéòìù) con le corrispondenti"_cp);
  s.print_line("senza l'accento. I caratteri NON alfabetici e gli spazi in eccesso ");
  s.print_line("verranno eliminati.");
  s.print_line("Per ripartire dall'inizio, premi solo [INVIO] ! ");
  s.locate(9, 1);
  s.color(15, 0);
  s.show_cursor(true);
  s.cursor_shape(6, 7);
  s.print("? ");
  // The console's maximum (three rows of reply) leaves room for a phrase of 120 letters with
  // as much again in blanks and punctuation, and keeps the count line above the menu.
  const std::string reply = p.con.line_input();
  std::optional<std::string> phrase = normal_form(reply);
  if (!phrase) return app::Step::RestartFromStart;
  p.st.PHRASE = std::move(*phrase);
  return app::Step::PhraseScreen;
}

app::Step RENORMALISE(app::Program& p) {
  std::optional<std::string> phrase = renormal_form(p.st.PHRASE);
  if (!phrase) return app::Step::RestartFromStart;
  p.st.PHRASE = std::move(*phrase);
  return app::Step::PhraseScreen;
}

app::Step PHRASE_SCREEN(app::Program& p) {
  app::State& st = p.st;
  for (;;) {
    show_phrase(p);
    st.PHRASE_LENGTH = static_cast<int>(st.PHRASE.size());
    if (static_cast<std::size_t>(st.PHRASE_LENGTH) > kMaxPhraseLength) {
      app::HEA(p, 17, "Troppo LUNGA (> 120 caratteri) ! Premi un tasto");
      app::KEY_WAIT(p);
      return app::Step::RestartFromStart;
    }

    st.EDIT_RETURN = 1;
    st.MENU_CHOICE = 1;
    st.MENU_ROW = 17;
    if (st.FILE_STATE == 0 && !st.FOLDER_FULL) {
      app::SET_MENU(st, {kAnagram, kRestart, kEditPhrase, kSavePhrase});
    } else {
      app::SET_MENU(st, {kAnagram, kRestart, kEditPhrase});
    }
    app::MENU_SELECT(p);
    if (st.F1_PRESSED) {
      help::HELP(p.con, st.FILE_STATE > 0 ? 3 : 2);
      app::CSC(p, 1);
      continue;
    }
    switch (st.MENU_CHOICE) {
      case 1: return app::Step::WorkbenchFromPhraseMenu;
      case 2: return app::Step::RestartFromStart;
      case 3: return app::Step::PhraseEditor;
      default: return app::Step::SavePhrase;
    }
  }
}

}  // namespace phrase
