// Whole journeys through the real program in a terminal: a phrase typed in UTF-8, an anagram built to
// the end with the residue tools, both modes and a visit to the editor, a list saved, the program left and started again,
// the file loaded through the browser and a partial anagram resumed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "journey_steps.h"
#include "pty_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// From the start screen through the entry prompt to the phrase screen.
void enter_phrase(PtySession& s, std::string_view typed) {
  ASSERT_TRUE(at_start_screen(s)) << s.dump();
  ASSERT_TRUE(choose(s, "Nuova frase da anagrammare")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(1, "NUOVA FRASE DA ANAGRAMMARE !")) << s.dump();
  ASSERT_TRUE(prompt_ready(s, 9)) << s.dump();
  s.send(typed);
  ASSERT_TRUE(s.wait_for_text(9, "? " + std::string(typed))) << s.dump();
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(17, "Anagramma la frase")) << s.dump();
}

// From the phrase screen into an empty workbench.
void open_workbench(PtySession& s) {
  ASSERT_TRUE(choose(s, "Anagramma la frase")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo INSERT/CANC")) << s.dump();
}

// Types letters one by one, each waited for on the anagram row.
void type_letters(PtySession& s, std::string_view letters, std::string anagram_row) {
  for (char c : letters) {
    anagram_row += static_cast<char>(c == ' ' ? '_' : std::toupper(static_cast<unsigned char>(c)));
    s.send(std::string(1, c));
    ASSERT_TRUE(s.wait_until([&] { return s.row(6) == anagram_row && s.all_output_read(); }))
        << "after " << c << "\n" << s.dump();
  }
}

}  // namespace

TEST(Journey, PhraseTypedWithUtf8AccentTakesThePlainLetter) {
  PtySession s;
  enter_phrase(s, "perché");
  EXPECT_EQ(s.row(9), "? perché") << "the accented letter is echoed as typed";
  EXPECT_EQ(s.row(11), "La frase da anagrammare ( 6 lettere) è:");
  EXPECT_EQ(s.cell(11, 26).fg, 15) << "the count in white";
  EXPECT_EQ(s.cell(11, 1).fg, 14);
  EXPECT_EQ(s.row(12), "PERCHE");
  EXPECT_EQ(s.row(13), "");
  EXPECT_EQ(s.row(17), "   Anagramma la frase");
  EXPECT_EQ(s.row(20), "   Salva la frase in un file");
}

TEST(Journey, PhraseTypedWithoutUtf8LocaleEchoesExactlyWhatIsKept) {
  // The terminal still sends UTF-8 (tmux under LC_ALL=C): é cannot be shown as itself, so it is
  // taken as the e it is shown as, rather than echoed as e and kept as é.
  SessionOptions o;
  o.env = {{"LC_ALL", "C"}};
  PtySession s(o);
  ASSERT_TRUE(at_start_screen(s)) << s.dump();
  ASSERT_TRUE(choose(s, "Nuova frase da anagrammare")) << s.dump();
  ASSERT_TRUE(prompt_ready(s, 9)) << s.dump();
  s.send("Perch\xc3\xa9!");
  ASSERT_TRUE(s.wait_for_text(9, "? Perche!")) << s.dump();
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(17, "Anagramma la frase")) << s.dump();
  EXPECT_EQ(s.row(12), "PERCHE");
}

TEST(Journey, AltWithALetterIsAnsweredLikeAnyUnboundKey) {
  PtySession s;
  enter_phrase(s, "cane");
  open_workbench(s);
  const std::string help_row = s.row(25);
  // ALT+x as xterm, VTE and tmux send it, ALT+c as kitty does, then F5 for comparison: each is
  // answered with the same note, and none takes a letter.
  for (std::string_view key : {std::string_view("\x1bx"), std::string_view("\x1b[99;3u"), std::string_view("\x1b[15~")}) {
    s.send(key);
    ASSERT_TRUE(s.wait_for_text(25, "Tasto non valido")) << ::testing::PrintToString(std::string(key)) << s.dump();
    EXPECT_EQ(s.row(3), "CANE");
    EXPECT_EQ(s.row(6), "");
    s.send("\x1b[C");  // a key of use puts the key help back
    ASSERT_TRUE(s.wait_until([&] { return s.row(25) == help_row && s.all_output_read(); })) << s.dump();
  }
}

TEST(Journey, WholeAnagramWithShuffleSortSwapAndCompletion) {
  PtySession s;
  enter_phrase(s, "cane");
  open_workbench(s);
  EXPECT_EQ(s.row(3), "CANE");
  type_letters(s, "ca", "");
  EXPECT_EQ(s.row(3), "  NE") << "the letters taken leave gaps";
  EXPECT_EQ(s.cursor_col(), 3);
  EXPECT_FALSE(s.block_cursor());

  s.send(kDown);  // shuffle: the same letters, the gaps gone
  ASSERT_TRUE(s.wait_until([&] { return (s.row(3) == "NE" || s.row(3) == "EN") && s.all_output_read(); }))
      << s.dump();
  EXPECT_EQ(s.cell(3, 1).fg, 15);

  s.send(kUp);  // sort: alphabetical, in light green
  ASSERT_TRUE(s.wait_until([&] { return s.row(3) == "EN" && s.cell(3, 1).fg == 10 && s.all_output_read(); }))
      << s.dump();
  EXPECT_EQ(s.cell(3, 2).fg, 10);
  EXPECT_EQ(s.row(6), "CA") << "the residue tools leave the anagram alone";

  s.send(kInsert);  // swap/move mode: the pointer on A, the letter before the insertion point
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo SCAMBIA/SPOSTA")) << s.dump();
  EXPECT_EQ(s.row(10), "Tasti in modo SCAMBIA/SPOSTA");
  EXPECT_EQ(s.cell(10, 1).fg, 4);
  EXPECT_EQ(s.cell(10, 1).bg, 15);
  EXPECT_EQ(s.row(12), "LETTERE     scambia puntato con residuo       [F2]  parole suggerite");
  EXPECT_EQ(s.row(24), "[INS]  passa al modo INSERT/CANC");
  ASSERT_TRUE(s.wait_until([&] { return s.block_cursor() && s.cursor_col() == 2; })) << s.cursor_col();
  EXPECT_EQ(s.row(6), "CA") << "no gap in swap/move mode";
  EXPECT_EQ(s.cursor_row(), 6);
  EXPECT_TRUE(s.cursor_visible());

  s.send("n");  // A and N change places: N from the residue, A appended to it
  ASSERT_TRUE(s.wait_until([&] { return s.row(6) == "CN" && s.all_output_read(); })) << s.dump();
  EXPECT_EQ(s.row(3), "EA");
  EXPECT_EQ(s.cell(3, 1).fg, 15) << "the green is gone with the next residue redraw";
  EXPECT_EQ(s.cursor_col(), 2) << "a swap does not move the pointer";

  s.send(kInsert);  // back: the insertion point after the pointed N
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo INSERT/CANC")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return !s.block_cursor() && s.cursor_col() == 3; })) << s.cursor_col();

  // CTRL+ENTER (CTRL+J): the warning about the unsaved phrase, the editor, and ESC there brings
  // the workbench back as it was.
  s.send(kCtrlEnter);
  ASSERT_TRUE(s.wait_for_text(3, "Ricorda che questa frase NON è stata salvata")) << s.dump();
  ASSERT_TRUE(press_esc(s));
  ASSERT_TRUE(s.wait_for_text(1, "MODIFICA LA FRASE !")) << s.dump();
  ASSERT_TRUE(press_esc(s));
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo INSERT/CANC")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.row(6) == "CN" && s.cursor_col() == 3 && s.all_output_read(); }))
      << s.dump();
  EXPECT_EQ(s.row(3), "EA");

  type_letters(s, "e", "CN");
  EXPECT_EQ(s.row(3), " A");
  s.send("a");  // the last letter completes the anagram at once
  ASSERT_TRUE(s.wait_for_text(1, "Anagramma completato !!")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(15, "Modifica la frase iniziale")) << s.dump();
  EXPECT_EQ(s.row(1), "       Anagramma completato !!");
  EXPECT_TRUE(s.cell(1, 8).blink);
  EXPECT_EQ(s.cell(1, 8).bg, 4);
  EXPECT_EQ(s.row(3), "CANE") << "the phrase in place of the residue";
  EXPECT_EQ(s.row(6), "CNEA");
  EXPECT_EQ(s.cell(6, 1).fg, 14);
  EXPECT_EQ(s.row(9), "La lista contiene  0  anagrammi");
  EXPECT_EQ(s.row(10), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(s.row(12), "   Crea lista anagrammi");
  EXPECT_EQ(s.row(13), "   Riparti con la stessa frase");
  EXPECT_EQ(s.row(14), "   Riparti dall'inizio");
  EXPECT_EQ(s.row(15), "   Modifica la frase iniziale");
  EXPECT_EQ(s.row(16), "");
  EXPECT_EQ(highlighted_entry(s), 12);
  EXPECT_FALSE(s.cursor_visible());
}

TEST(Journey, ListSavedThenLoadedThroughTheBrowserResumesThePartialEntry) {
  std::string saved;
  {
    PtySession s;
    enter_phrase(s, "ciao mondo");
    open_workbench(s);
    type_letters(s, "ciao m", "");
    ASSERT_TRUE(press_esc(s));  // no file tied: the warning about the phrase comes first
    ASSERT_TRUE(s.wait_for_text(3, "Ricorda che questa frase NON è stata salvata")) << s.dump();
    ASSERT_TRUE(press_esc(s));  // go on without saving
    ASSERT_TRUE(s.wait_for_text(1, "Anagramma PARZIALE !!")) << s.dump();
    ASSERT_TRUE(s.wait_for_text(12, "Crea lista anagrammi")) << s.dump();
    EXPECT_EQ(s.row(6), "CIAO M + ONDO");
    EXPECT_EQ(s.cell(6, 1).fg, 14);
    EXPECT_EQ(s.cell(6, 10).fg, 4) << "the residue in red";

    ASSERT_TRUE(choose(s, "Crea lista anagrammi")) << s.dump();
    ASSERT_TRUE(s.wait_for_text(20, "Lista aggiornata ! Premi un tasto")) << s.dump();
    s.send("x");
    ASSERT_TRUE(s.wait_for_text(9, "La lista contiene  1  anagrammi")) << s.dump();
    ASSERT_TRUE(choose(s, "Salva la lista in un file")) << s.dump();
    ASSERT_TRUE(s.wait_for_text(1, "SALVA LA FRASE O LA LISTA IN UN FILE")) << s.dump();
    ASSERT_TRUE(s.wait_until([&] { return s.cursor_visible() && s.all_output_read(); })) << s.dump();
    s.send("prova");
    ASSERT_TRUE(s.wait_until([&] {
      for (int r = 10; r <= 14; ++r) {
        if (s.row(r) == "? prova") return s.all_output_read();
      }
      return false;
    })) << s.dump();
    s.send(kEnter);
    ASSERT_TRUE(s.wait_for_text(13, "  La lista è salvata in PROVA.ANA. Premi un tasto")) << s.dump();
    s.send("x");
    // Tied to the file now: the completion menu offers no append and no warning before leaving.
    ASSERT_TRUE(s.wait_for_text(12, "Visualizza la lista")) << s.dump();
    ASSERT_TRUE(choose(s, "Riparti dall'inizio")) << s.dump();
    ASSERT_TRUE(at_start_screen(s)) << s.dump();
    ASSERT_TRUE(choose(s, "Fine programma !!")) << s.dump();
    ASSERT_TRUE(s.wait_for_text(25, "Press any key to continue")) << s.dump();
    s.send("x");
    EXPECT_EQ(s.wait_exit(), 0);

    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.dir())) {
      if (e.path().filename() != "debug.log") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prova.ana"})) << "no ~tmp left";
    saved = file_bytes(s.dir() / "prova.ana");
    EXPECT_EQ(saved, "\"CIAO MONDO\"\r\n\"CIAO M + ONDO\"\r\n");
  }
  ASSERT_FALSE(saved.empty());

  SessionOptions o;
  o.files = {{"prova.ana", saved}};
  PtySession s(o);
  ASSERT_TRUE(at_start_screen(s)) << s.dump();
  ASSERT_TRUE(choose(s, "Carica un file (*.ANA) dal disco")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(1, "CARICA LA FRASE O LA LISTA DA UN FILE")) << s.dump();
  EXPECT_EQ(s.row(7), "(attualmente sono 1 ) inserisci :");
  ASSERT_TRUE(s.wait_until([&] { return s.cursor_visible() && s.all_output_read(); })) << s.dump();
  s.send("$");
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(20, "Usa i tasti-cursore")) << s.dump();
  EXPECT_EQ(s.row(2), "PROVA.ANA");
  EXPECT_EQ(s.cell(2, 1).fg, 4) << "the first name selected";
  EXPECT_EQ(s.cell(2, 1).bg, 15);
  EXPECT_EQ(s.row(21), "---> Premi [INVIO] per caricare il file");
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(1, "E' stato caricato il file PROVA.ANA")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(15, "Visualizza la lista")) << s.dump();
  EXPECT_EQ(s.row(3), "La frase da anagrammare ( 9 lettere) è:");
  EXPECT_EQ(s.row(5), "CIAO MONDO");
  EXPECT_EQ(s.row(8), " Il file contiene 1 anagrammi");
  ASSERT_TRUE(choose(s, "Visualizza la lista")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(1, "Frase iniziale:")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(7, "CIAO M + ONDO")) << s.dump();
  EXPECT_EQ(s.row(3), "CIAO MONDO");
  EXPECT_EQ(s.cell(7, 1).bg, 15) << "the entry highlighted";
  EXPECT_EQ(s.cell(7, 10).fg, 4) << "its residue in red";
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo INSERT/CANC")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(6, "CIAO_M")) << s.dump();
  EXPECT_EQ(s.row(3), "ONDO");
  EXPECT_EQ(s.row(6), " CIAO_M") << "the insert gap first, then the resumed anagram";
  EXPECT_EQ(s.cursor_row(), 6);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_FALSE(s.block_cursor());

  // The resumed anagram is finished as any other: DELETE gives C back, appended to the residue.
  s.send(kDelete);
  ASSERT_TRUE(s.wait_until([&] { return s.row(6) == " IAO_M" && s.all_output_read(); })) << s.dump();
  EXPECT_EQ(s.row(3), "ONDOC");
}
