// The help pages as they are shown: titles, text rows, inks, shared blocks, footer and the one key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/scripted_console.h"
#include "help/help.h"

using console::ScriptedConsole;
using help::HelpPage;

namespace {

// Colour numbers of PC text mode. Here 15 is a background as well as an ink, so backgrounds are
// not limited to 0 to 7.
constexpr int kBlue = 1, kBlack = 0, kRed = 4, kWhite = 15;

// A console that has shown the page and read the one key queued for it.
ScriptedConsole shown(HelpPage page) {
  // One key is enough because show_help reads just one. The page is still on the screen after that
  // read, which lets the tests examine the returned console.
  ScriptedConsole con({console::Key::of_byte('x')});
  help::show_help(con, page);
  return con;
}

std::string text(const ScriptedConsole& con, int row) {
  std::string s = con.screen().row_text(row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased and the result is empty.
  s.erase(s.find_last_not_of(' ') + 1);
  return console::cp437_to_utf8(s);
}

// The UTF-8 text of cells [col, col + length).
std::string cells(const ScriptedConsole& con, int row, int col, std::size_t length) {
  // Columns count from 1. The cut is made while each cell is still one byte; after the conversion
  // an arrow takes three bytes and a byte offset would no longer be a column.
  return console::cp437_to_utf8(con.screen().row_text(row).substr(static_cast<std::size_t>(col - 1), length));
}

// Looks at characters only: a row of blanks in any colour counts as blank. expect_white_row adds
// the check on the background.
bool blank_row(const ScriptedConsole& con, int row) {
  return con.screen().row_text(row) == std::string(80, ' ');
}

void expect_white_row(const ScriptedConsole& con, int row) {
  EXPECT_TRUE(blank_row(con, row)) << "row " << row;
  for (int c = 1; c <= 80; ++c)
    EXPECT_EQ(con.screen().at(row, c).bg, kWhite) << "row " << row << " col " << c;
}

void expect_footer(const ScriptedConsole& con) {
  const console::Screen& s = con.screen();
  // The whole row is compared, which fixes the position too: 19 blanks, 41 characters of text and
  // 20 blanks make the 80 columns.
  EXPECT_EQ(console::cp437_to_utf8(s.row_text(25)),
            std::string(19, ' ') + "Premi un tasto per tornare al programma !" + std::string(20, ' '));
  // The coloured bar covers columns 2 to 79, blanks included. The two outer cells keep the white
  // of the page and are checked apart below.
  for (int c = 2; c <= 79; ++c) {
    EXPECT_EQ(s.at(25, c).fg, kRed) << c;
    EXPECT_TRUE(s.at(25, c).blink) << c;
    EXPECT_EQ(s.at(25, c).bg, 11) << c;
  }
  EXPECT_EQ(s.at(25, 1).bg, kWhite);
  EXPECT_EQ(s.at(25, 80).bg, kWhite);
}

// A run of cells expected in red. The text includes any blanks that belong to the run, since the
// test also checks that the cells just outside it are not red.
struct HighlightedPiece {
  int row;
  int col;
  std::string_view text;
};

// What one page must show. Texts are compared with trailing blanks cut and leading ones kept, so
// the indent is part of the expected value. The highlight is one sample run, not a list of all the
// red pieces on the page.
struct PageCase {
  HelpPage page;
  std::string_view title;
  int rows;  // rows with text, the title included
  // Row 3 where a blank row follows the title, row 2 where the text starts directly below it.
  int first_body_row;
  std::string_view first_body_text;
  int last_body_row;
  std::string_view last_body_text;
  HighlightedPiece highlight;
};

// clang-format off
const PageCase kPageCases[] = {
    {HelpPage::StartMenu, "1                              MENU' INIZIALE", 20, 3, "   Si inizia il programma scegliendo la frase da anagrammare. Questa può", 24, " [CTRL] e [PAUSA] (o BREAK) contemporaneamente.", {24, 11, "[PAUSA]"}},
    {HelpPage::NewPhrase, "2                           FRASE DA ANAGRAMMARE", 17, 3, "   Se la frase è stata appena introdotta da tastiera (ma non ancora salvata", 22, " trasferirli in un'altra cartella.", {18, 21, " ATTENZIONE"}},
    {HelpPage::PhraseFromFile, "3                           FRASE DA ANAGRAMMARE", 13, 3, "   Se la frase introdotta da tastiera è già stata salvata in un file,", 18, " dovranno cancellare uno o più files, o trasferirli in un'altra cartella.", {15, 1, " ATTENZIONE !  "}},
    {HelpPage::LoadedEmpty, "4                  CARICAMENTO DI UN FILE (*.ANA) DA DISCO", 10, 3, "   Il file di anagrammi (*.ANA) è stato appena caricato dal disco, ma contiene", 14, " di apportare modifiche alla frase iniziale, e poi tornare a questa schermata.", {10, 1, "  2) Riparti dall'inizio "}},
    {HelpPage::LoadedList, "5                  CARICAMENTO DI UN FILE (*.ANA) DA DISCO", 18, 2, "   Il file di anagrammi (*.ANA) è stato appena caricato dal disco, e contiene", 24, " alla eventuale NUOVA lista di anagrammi.", {21, 58, "100 "}},
    {HelpPage::Completion, "6                    ANAGRAMMA COMPLETATO, O PARZIALE", 22, 3, "   Dopo che un anagramma della frase scelta è stato completato, oppure l'ope-", 24, " in memoria che il file (se questo è già stato creato).", {15, 1, "  4) Crea lista anagrammi - Aggiungi alla lista "}},
    {HelpPage::ListViewer, "7                     VISUALIZZA LA LISTA SULLO SCHERMO", 15, 3, "    La lista degli anagrammi attualmente residente in memoria viene mostrata", 21, "    La pressione di altri tasti verrà ignorata.", {5, 59, "[PAGE UP]"}},
    {HelpPage::SwapMove, "8                ANAGRAMMA LA FRASE ! (Modalità SCAMBIA/SPOSTA)", 24, 2, "    Questa routine costituisce il «cuore» dell'intero programma.", 24, " sinistra o verso destra, scorrendo all'interno dell'anagramma.", {1, 49, "SCAMBIA/SPOSTA)"}},
    {HelpPage::InsertDelete, "9                 ANAGRAMMA LA FRASE ! (Modalità INSERT/CANC)", 24, 2, "    Questa routine costituisce il «cuore» dell'intero programma.", 24, "   [BACKSPACE]/[CANC]  Cancellano il carattere che PRECEDE / SEGUE il cursore.", {5, 28, " [PAGE ↑] "}},
    {HelpPage::LoadBrowser, "10             GESTIONE DELLA CARTELLA DEI FILES- CARICAMENTO", 17, 3, "   Tutti i files di anagrammi (*.ANA) presenti nella cartella vengono", 23, "  Questa routine è DISABILITATA se nella cartella NON vi sono files *.ANA !", {17, 1, "  [HOME]  "}},
    {HelpPage::SaveBrowser, "11             GESTIONE DELLA CARTELLA DEI FILES- SALVATAGGIO", 13, 3, "   Tutti i files di anagrammi (*.ANA) presenti nella cartella vengono", 18, "  Questa routine è DISABILITATA se nella cartella NON vi sono files *.ANA !", {16, 1, "  [ESC]  "}},
    {HelpPage::UnsavedWarning, "12                 VUOI SALVARE LA FRASE (O LA LISTA) ??", 10, 3, "   Questo messaggio di avviso viene inviato dopo una richiesta di interrompere", 12, " dell'anagramma parziale, o modifica della frase).", {10, 35, "[ESC] "}},
    {HelpPage::PhraseEditor, "13                     MODIFICA DELLA FRASE INIZIALE", 18, 3, "   Questa routine permette di ripartire con l'anagramma di una frase NON", 24, " precedente, senza alcuna modifica.", {23, 21, "[ESC]"}},
    {HelpPage::WordHints, "14                          PAROLE SUGGERITE", 22, 3, "   Premendo [F2] mentre si compone l'anagramma, si apre l'elenco delle parole", 24, " Viene letto la prima volta che si preme [F2] o [F3], e poi conservato.", {16, 1, "  [F4]  "}},
    {HelpPage::WholeAnagrams, "15                    ANAGRAMMI DI TUTTO IL RESIDUO", 20, 3, "   Premendo [F3] mentre si compone l'anagramma, si apre l'elenco dei modi in", 24, " delle parole suggerite ([F2]).", {12, 1, "  [+]/[-]  "}},
};
// clang-format on

}  // namespace

TEST(HelpPages, EachPageShowsItsTitleTextAndHighlights) {
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(static_cast<int>(c.page));
    // Kept in a variable because s below is a reference into its screen.
    const ScriptedConsole con = shown(c.page);
    const console::Screen& s = con.screen();

    EXPECT_EQ(text(con, 1), c.title);
    EXPECT_EQ(s.at(1, 1).fg, kBlue);
    EXPECT_EQ(s.at(1, 1).bg, kWhite);

    // Rows count from 1, so 0 in first can mean that no body row has been found yet. The title
    // adds to rows but is kept out of first. For LoadedEmpty this ends as 10 rows, first 3 and
    // last 14.
    int rows = 0, first = 0, last = 0;
    // Stops at 24, as row 25 holds the footer, which expect_footer checks.
    for (int r = 1; r <= 24; ++r) {
      if (blank_row(con, r)) continue;
      ++rows;
      if (r > 1 && first == 0) first = r;
      last = r;
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(first, c.first_body_row);
    EXPECT_EQ(text(con, first), c.first_body_text);
    EXPECT_EQ(last, c.last_body_row);
    EXPECT_EQ(text(con, last), c.last_body_text);
    EXPECT_EQ(s.at(c.first_body_row, 2).bg, kWhite);

    // The highlighted piece is red on white from its first cell to its last, and no further.
    const HighlightedPiece& h = c.highlight;
    // Measured in code page 437, where one byte is one cell. The piece \" [PAGE ↑] \" covers 10
    // cells but takes 12 bytes in UTF-8, and the loop below would run two cells too far.
    const std::size_t length = console::utf8_to_cp437(h.text).size();
    EXPECT_EQ(cells(con, h.row, h.col, length), h.text);
    for (int col = h.col; col < h.col + static_cast<int>(length); ++col) {
      EXPECT_EQ(s.at(h.row, col).fg, kRed) << "col " << col;
      EXPECT_EQ(s.at(h.row, col).bg, kWhite) << "col " << col;
    }
    // A piece that starts in column 1 has no cell to its left.
    if (h.col > 1) {
      EXPECT_NE(s.at(h.row, h.col - 1).fg, kRed);
    }
    // Needs a cell to the right, so a piece chosen for the table must end before column 80.
    EXPECT_NE(s.at(h.row, h.col + static_cast<int>(length)).fg, kRed);

    expect_footer(con);
  }
}

TEST(HelpPages, BodyTextIsBlackAndEmptyRowsStayWhite) {
  const ScriptedConsole con = shown(HelpPage::LoadedEmpty);
  EXPECT_EQ(con.screen().at(3, 4).fg, kBlack);   // "Il file di anagrammi"
  EXPECT_EQ(con.screen().at(7, 30).fg, kBlack);  // after the red menu entry
  // Rows 2, 6, 9 and 12 are the gaps between paragraphs: 14 rows less these 4 give the 10 rows of
  // the page table. Row 15 is the first below the text and row 24 the last above the footer.
  for (int r : {2, 6, 9, 12, 15, 24}) expect_white_row(con, r);
}

TEST(HelpPages, AccentsArrowsAndGuillemetsAreCodePage437) {
  struct Case {
    HelpPage page;
    int row, col;
    // Unsigned, so that codes above 0x7F keep their value when compared with the cell.
    unsigned char byte;
  };
  for (Case c : {Case{HelpPage::StartMenu, 3, 72, 0x95},        // ò in "può"
                 Case{HelpPage::StartMenu, 4, 60, 0x8A},        // è
                 Case{HelpPage::StartMenu, 5, 35, 0x97},        // ù in "menù"
                 Case{HelpPage::StartMenu, 8, 61, 0x82},        // é in "perché"
                 Case{HelpPage::StartMenu, 15, 16, 0x8D},       // ì in "così"
                 Case{HelpPage::StartMenu, 15, 32, 0x85},       // à in "sarà"
                 Case{HelpPage::NewPhrase, 7, 59, 0xAE},        // «
                 Case{HelpPage::NewPhrase, 7, 69, 0xAF},        // »
                 Case{HelpPage::ListViewer, 9, 11, 0x18},       // ↑
                 Case{HelpPage::ListViewer, 9, 12, 0x19},       // ↓
                 Case{HelpPage::PhraseEditor, 9, 11, 0x11},     // ◄
                 Case{HelpPage::PhraseEditor, 9, 13, 0x10}}) {  // ►
    SCOPED_TRACE(testing::Message() << "page " << static_cast<int>(c.page) << " row " << c.row << " col "
                                    << c.col);
    // The byte is read from the cell itself, not through a conversion to UTF-8. The arrows have
    // codes below 0x20, the range of the control codes, and must stand in the cell as characters.
    EXPECT_EQ(shown(c.page).screen().read(c.row, c.col), c.byte);
  }
}

TEST(HelpPages, ModeNameInsertCancIsInTitleInk) {
  const ScriptedConsole p8 = shown(HelpPage::SwapMove);
  // The 11 letters fill columns 26 to 36. The cells at 25 and 37 are checked as well, so the title
  // ink may not spill into the black text around the name.
  EXPECT_EQ(cells(p8, 3, 26, 11), "INSERT/CANC");
  for (int col = 26; col < 37; ++col) EXPECT_EQ(p8.screen().at(3, col).fg, kBlue) << col;
  EXPECT_EQ(p8.screen().at(3, 25).fg, kBlack);
  EXPECT_EQ(p8.screen().at(3, 37).fg, kBlack);

  const ScriptedConsole p9 = shown(HelpPage::InsertDelete);
  // On this page the coloured piece includes the blank after the name, hence 12 cells, columns 22
  // to 33.
  EXPECT_EQ(cells(p9, 20, 22, 12), "INSERT/CANC ");
  for (int col = 22; col < 34; ++col) EXPECT_EQ(p9.screen().at(20, col).fg, kBlue) << col;
  // On page 8 the same cell starts the red SCAMBIA/SPOSTA) piece.
  EXPECT_EQ(p9.screen().at(1, 49).fg, kBlue);  // page 9's title is one piece, mode name included
}

TEST(HelpPages, WorkbenchPagesShareRowsTwoToNineteen) {
  const ScriptedConsole p8 = shown(HelpPage::SwapMove);
  const ScriptedConsole p9 = shown(HelpPage::InsertDelete);
  // The shared block holds the keys that work the same in both modes. An edit to one of these rows
  // has to reach both pages; from row 20 on they may differ.
  for (int r = 2; r <= 19; ++r) {
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(p8.screen().at(r, c), p9.screen().at(r, c)) << r << "," << c;
  }
  EXPECT_NE(text(p8, 1), text(p9, 1));
  EXPECT_NE(text(p8, 20), text(p9, 20));
  EXPECT_NE(text(p8, 22), text(p9, 22));
}

// F2 and F3 open in both modes: both workbench pages name them, keys in the highlight ink.
TEST(HelpPages, WorkbenchPagesNameF2AndF3) {
  for (HelpPage page : {HelpPage::SwapMove, HelpPage::InsertDelete}) {
    SCOPED_TRACE(static_cast<int>(page));
    const ScriptedConsole p = shown(page);
    EXPECT_EQ(text(p, 17), "  [CURSOR ↓]  Rimescola a caso il residuo: può «suggerire» delle parole !");
    EXPECT_EQ(text(p, 18), "  [CURSOR ↑]  Ridispone in ordine alfabetico il residuo da anagrammare.");
    EXPECT_EQ(text(p, 19), "  [F2]  Parole suggerite dal residuo.   [F3]  Anagrammi di tutto il residuo.");
    // Columns 3 and 6 are the brackets of [F2], 41 and 44 those of [F3]. The columns in the next
    // line lie in the explanations, which must stay black.
    for (int col : {3, 6, 41, 44}) EXPECT_EQ(p.screen().at(19, col).fg, kRed) << col;
    for (int col : {9, 37, 47, 75}) EXPECT_EQ(p.screen().at(19, col).fg, kBlack) << col;
  }
}

TEST(HelpPages, SavingBrowserPageShowsTheLoadingPageKeysFiveRowsHigher) {
  const ScriptedConsole p10 = shown(HelpPage::LoadBrowser);
  const ScriptedConsole p11 = shown(HelpPage::SaveBrowser);
  // Row 6 is left out because it names the mode. CARICAMENTO and SALVATAGGIO both have 11 letters,
  // so the rest of that row keeps its columns.
  for (int r : {3, 4, 5, 7}) {
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(p10.screen().at(r, c), p11.screen().at(r, c)) << r << "," << c;
  }
  // Rows 9 to 18 here match rows 14 to 23 of the loading page, which are the last rows of text on
  // each. A key described there has to be changed on both pages.
  for (int r = 9; r <= 18; ++r) {
    for (int c = 1; c <= 80; ++c)
      EXPECT_EQ(p11.screen().at(r, c), p10.screen().at(r + 5, c)) << r << "," << c;
  }
  EXPECT_EQ(text(p11, 6), " quattro tasti del cursore. Nella modalità SALVATAGGIO sono disponibili");
  EXPECT_EQ(text(p10, 6), " quattro tasti del cursore. Nella modalità CARICAMENTO sono disponibili");
  for (int r : {19, 20, 21, 22, 23, 24}) expect_white_row(p11, r);
}

TEST(HelpPages, ReadsExactlyOneKeyAndLeavesWhiteOnBlack) {
  for (HelpPage page : help::kAllHelpPages) {
    SCOPED_TRACE(static_cast<int>(page));
    // The first key is not a character, so a cursor key must also close the page. The x behind it
    // has to stay queued for the caller, which the count of keys read confirms.
    ScriptedConsole con({console::KeyName::Down, console::Key::of_byte('x')});
    // Switched on beforehand, so that finding it hidden afterwards shows the work of show_help and
    // not the state it started from.
    con.screen().show_cursor(true);
    help::show_help(con, page);
    EXPECT_EQ(con.keys_read(), 1u);
    EXPECT_EQ(con.screen().foreground(), 15);
    EXPECT_EQ(con.screen().background(), 0);
    EXPECT_FALSE(con.screen().cursor().visible);
  }
}

TEST(HelpPages, RowsOfEveryPageRunDownwardsInsideTheTextArea) {
  int number = 0;
  for (HelpPage page : help::kAllHelpPages) {
    SCOPED_TRACE(static_cast<int>(page));
    // Every page, each once, in the order of the numbers their titles carry.
    EXPECT_EQ(static_cast<int>(page), ++number);
    const help::Page& p = help::help_page(page);
    // Starting from 0 makes the first row at least 1. The strict comparison also forbids placing
    // two entries on the same row.
    int previous = 0;
    for (const help::PlacedRow& r : help::placed_rows(p)) {
      EXPECT_GT(r.row, previous);
      EXPECT_LE(r.row, 24);
      // Blank rows are not placed at all; they show as gaps in the row numbers.
      EXPECT_FALSE(r.pieces.empty()) << "row " << r.row;
      previous = r.row;
    }
    // Compares two truth values, so the flag must be set on these pages and clear on the others. A
    // page that ends on row 24 has it, as do both browser pages although they end higher;
    // LoadedEmpty, ending on row 14, must not.
    EXPECT_EQ(previous == 24 || page == HelpPage::LoadBrowser || page == HelpPage::SaveBrowser,
              p.ends_without_line_end);
  }
  // Catches a page dropped from the end of the list, which the count inside the loop would not
  // notice.
  EXPECT_EQ(number, 15);
}
