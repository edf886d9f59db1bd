// The completion menus: their entries for each list and file state, the unsaved-work warning
// before a restart or an edit, and what follows each choice.
#include "files/files.h"
#include "support/files_support.h"
#include "support/harness.h"
#include "support/list_support.h"

using files_support::Snaps;
using session::ListFile;
using testing_support::Harness;
using namespace console;

namespace {

constexpr const char* kEditorTitle = "      MODIFICA LA FRASE !";

// The menu's entries from row 12 down: rows in the menu's colours (the highlight bar, or
// bright white on black), which a warning drawn beneath them never has.
std::vector<std::string> menu_rows(const Harness& h) {
  std::vector<std::string> out;
  for (int r = 12; r <= 24; ++r) {
    const bool menu_colours = h.bg(r, 1) == 15 || (h.fg(r, 1) == 15 && h.bg(r, 1) == 0);
    const std::string t = h.trimmed(r);
    if (!menu_colours || t.empty()) break;
    EXPECT_EQ(t.rfind("   ", 0), 0u) << t;
    out.push_back(t.substr(3));
  }
  return out;
}

// The completion screen on the anagram MONDO CIAO just finished on CIAO MONDO.
const session::step::CompletionScreen kDone{{false, {"MONDO CIAO", ""}}};

// The phrase CIAO MONDO with a list of `count` entries.
void prepare(Harness& h, ListFile list_file, int count = 0) {
  testing_support::set_list(h.session, "CIAO MONDO", testing_support::numbered_entries(count));
  h.session.list_file = list_file;
  h.session.file = {"prova.ana"};
  frame::clear_screen(h.p.con);
}

}  // namespace

TEST(CompletionMenu, EntriesFollowTheListAndFileState) {
  struct Case {
    ListFile list_file;
    int count;
    std::vector<std::string> entries;
  };
  const std::string same = "Riparti con la stessa frase", restart = "Riparti dall'inizio",
                    edit = "Modifica la frase iniziale", view = "Visualizza la lista",
                    exp = "Esporta la lista in un file di testo", save = "Salva la lista in un file";
  const Case cases[] = {
      {ListFile::Empty, 0, {"Crea lista anagrammi", same, restart, edit}},
      {ListFile::Earlier, 3, {"Aggiungi alla lista", save, view, exp, same, restart, edit}},
      {ListFile::WithCurrent, 4, {save, view, exp, same, restart, edit}},
      {ListFile::WithCurrent, 100, {save, view, exp}},
      {ListFile::EmptyInFile, 0, {"Aggiungi alla lista e al file", same, restart, edit}},
      {ListFile::EarlierInFile, 3, {"Aggiungi alla lista e al file", view, exp, same, restart, edit}},
      {ListFile::WithCurrentInFile, 4, {view, exp, same, restart, edit}},
      {ListFile::WithCurrentInFile, 100, {view, exp, same, restart, edit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.list_file) << " count " << c.count);
    Harness h;
    prepare(h, c.list_file, c.count);
    h.run(kDone);
    EXPECT_EQ(menu_rows(h), c.entries);
    EXPECT_EQ(h.bg(12, 4), 15);  // the first entry highlighted
    EXPECT_EQ(h.trimmed(10), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  }
}

TEST(CompletionMenu, SamePhraseGoesToThePhraseScreenOrStraightToTheWorkbench) {
  Harness plain;
  prepare(plain, ListFile::Empty);
  plain.key(KeyName::Down).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(plain.p, kDone), session::step::PhraseScreen{});
  EXPECT_EQ(plain.trimmed(12), "");  // the screen was cleared for the phrase screen

  Harness tied;
  prepare(tied, ListFile::WithCurrentInFile, 5);
  tied.key(KeyName::Down, 2).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(tied.p, kDone), session::step::Workbench{});
  EXPECT_EQ(tied.session.list_file, ListFile::WithCurrentInFile);  // until the workbench starts
}

TEST(CompletionMenu, RestartAndEditWarnOnlyWhenNothingIsSaved) {
  Harness h;
  prepare(h, ListFile::Empty);
  h.key(KeyName::Down, 2).key(KeyName::Enter);
  h.run(kDone);
  EXPECT_EQ(h.trimmed(1), "            ATTENZIONE !!");
  EXPECT_EQ(h.trimmed(3), "Ricorda che questa frase NON è stata salvata");
  EXPECT_EQ(h.trimmed(4), "in un file ! Premi [INVIO] per salvarla adesso,");
  EXPECT_EQ(h.trimmed(5), "oppure premi [ESC] per NON salvarla e proseguire");
  EXPECT_EQ(h.fg(3, 1), 14);

  // "Modifica": the warning (other keys are ignored), ESC, then the editor, cancelled.
  Harness list;
  prepare(list, ListFile::Earlier, 2);
  list.key(KeyName::Up).key(KeyName::Enter).type("x").key(KeyName::Escape).key(KeyName::Escape);
  Snaps snaps(list, {2, 3, 4});
  EXPECT_EQ(app::dispatch(list.p, kDone), kDone);
  EXPECT_EQ(snaps.trimmed(2, 3), "Ricorda che questa lista NON è stata salvata");
  EXPECT_EQ(snaps.trimmed(3, 3), "Ricorda che questa lista NON è stata salvata");
  EXPECT_EQ(snaps.trimmed(4, 1), kEditorTitle);
  EXPECT_EQ(list.con.keys_left(), 0u);

  Harness tied;
  prepare(tied, ListFile::EarlierInFile, 2);
  tied.key(KeyName::Up).key(KeyName::Up).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(tied.p, kDone), session::step::RestartFromStart{});
  EXPECT_EQ(tied.con.keys_left(), 0u);
}

TEST(CompletionMenu, F1ShowsPageSixThenTheCompletionScreenAgain) {
  Harness h;
  prepare(h, ListFile::Empty);
  h.key(KeyName::F1).type("k");
  EXPECT_EQ(app::dispatch(h.p, kDone), kDone);
  EXPECT_EQ(h.trimmed(1), "6                    ANAGRAMMA COMPLETATO, O PARZIALE");
}

TEST(UnsavedWarning, F1ShowsPageTwelveAndTheWarningAgain) {
  Harness h;
  prepare(h, ListFile::Empty);
  h.key(KeyName::F1).type("k").key(KeyName::Escape);
  Snaps snaps(h, {1});
  files::warn_unsaved(h.p, files::UnsavedKind::List);
  EXPECT_EQ(snaps.trimmed(1, 1).substr(0, 3), "12 ");
  EXPECT_EQ(h.trimmed(3), "Ricorda che questa lista NON è stata salvata");
  EXPECT_EQ(h.con.keys_left(), 0u);
}

TEST(ProgramRestart, StartsAfreshWithTheFolderCountedAgain) {
  Harness h;
  prepare(h, ListFile::WithCurrentInFile, 7);
  h.session.folder.file_count = 40;
  h.dir.write("a.ana", "\"X\"\r\n");
  h.run(session::step::ProgramRestart{});
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_EQ(h.session.list_file, ListFile::Empty);
  EXPECT_EQ(h.session.folder.file_count, 1);
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
}

TEST(UnsavedWarning, EnterThenAnEmptyNameSavesNothingAndTheChosenActionFollows) {
  struct Case {
    int downs;  // from "Crea lista anagrammi" to the chosen entry
    bool editor;
    session::Step next;
  };
  for (const Case& c : {Case{2, false, session::step::RestartFromStart{}}, Case{3, true, kDone}}) {
    SCOPED_TRACE(c.downs);
    Harness h;
    prepare(h, ListFile::Empty);
    h.key(KeyName::Down, c.downs).key(KeyName::Enter);  // the entry, then the warning
    h.key(KeyName::Enter);                              // save now
    h.key(KeyName::Enter);                              // an empty name gives up the save
    if (c.editor) h.key(KeyName::Escape);               // the editor follows: cancelled
    const auto editor_key = static_cast<std::size_t>(c.downs) + 3;
    Snaps snaps(h, {editor_key});
    EXPECT_EQ(app::dispatch(h.p, kDone), c.next);
    EXPECT_EQ(snaps.has(editor_key), c.editor);
    if (c.editor) {
      EXPECT_EQ(snaps.trimmed(editor_key, 1), kEditorTitle);
    }
    EXPECT_TRUE(h.dir.names().empty());
    EXPECT_EQ(h.session.list_file, ListFile::Empty);
    EXPECT_EQ(h.con.keys_left(), 0u);
  }
}
