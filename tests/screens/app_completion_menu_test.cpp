// The completion menus: their entries for each list and file state, the unsaved-work warning
// before a restart or an edit, and what follows each choice.
#include "files/files.h"
#include "support/files_support.h"
#include "support/harness.h"
#include "support/list_support.h"

using files_support::Snaps;
using testing_support::Harness;
using app::FileLink;
using app::ListState;
using app::Step;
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

// The anagram MONDO CIAO just finished on CIAO MONDO, with a list of `count` entries.
void prepare(Harness& h, ListState list_state, FileLink link, int count = 0) {
  h.session.phrase = "CIAO MONDO";
  testing_support::set_list(h.session, "CIAO MONDO", testing_support::numbered_entries(count));
  h.session.list_state = list_state;
  h.session.file = {link, "prova.ana"};
  h.session.completion = {false, {"MONDO CIAO", ""}};
  app::clear_screen(h.p);
}

}  // namespace

TEST(CompletionMenu, EntriesFollowTheListAndFileState) {
  struct Case {
    ListState list_state;
    FileLink link;
    int count;
    std::vector<std::string> entries;
  };
  const std::string same = "Riparti con la stessa frase", restart = "Riparti dall'inizio",
                    edit = "Modifica la frase iniziale", view = "Visualizza la lista",
                    exp = "Esporta la lista in un file di testo", save = "Salva la lista in un file";
  const Case cases[] = {
      {ListState::Empty, FileLink::None, 0, {"Crea lista anagrammi", same, restart, edit}},
      {ListState::Earlier, FileLink::None, 3, {"Aggiungi alla lista", save, view, exp, same, restart, edit}},
      {ListState::WithCurrent, FileLink::None, 4, {save, view, exp, same, restart, edit}},
      {ListState::WithCurrent, FileLink::None, 100, {save, view, exp}},
      {ListState::Empty, FileLink::Tied, 0, {"Aggiungi alla lista e al file", same, restart, edit}},
      {ListState::Earlier, FileLink::Tied, 3, {"Aggiungi alla lista e al file", view, exp, same, restart, edit}},
      {ListState::WithCurrent, FileLink::TiedWithCurrent, 4, {view, exp, same, restart, edit}},
      {ListState::WithCurrent, FileLink::TiedWithCurrent, 100, {view, exp, same, restart, edit}},
      // Pairs reached only after a same-phrase restart: the nearest file-tied compositions.
      {ListState::Earlier, FileLink::TiedWithCurrent, 3, {"Aggiungi alla lista e al file", view, exp, same, restart, edit}},
      {ListState::Empty, FileLink::TiedWithCurrent, 0, {"Aggiungi alla lista e al file", same, restart, edit}},
      {ListState::WithCurrent, FileLink::Tied, 4, {view, exp, same, restart, edit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.list_state) << "," << static_cast<int>(c.link)
                                    << " count " << c.count);
    Harness h;
    prepare(h, c.list_state, c.link, c.count);
    h.run(Step::CompletionScreen);
    EXPECT_EQ(menu_rows(h), c.entries);
    EXPECT_EQ(h.bg(12, 4), 15);  // the first entry highlighted
    EXPECT_EQ(h.trimmed(10), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  }
}

TEST(CompletionMenu, SamePhraseGoesToThePhraseScreenOrStraightToTheWorkbench) {
  Harness plain;
  prepare(plain, ListState::Empty, FileLink::None);
  plain.key(KeyName::Down).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(plain.p, Step::CompletionScreen), Step::PhraseScreen);
  EXPECT_EQ(plain.trimmed(12), "");  // the screen was cleared for the phrase screen

  Harness tied;
  prepare(tied, ListState::WithCurrent, FileLink::TiedWithCurrent, 5);
  tied.key(KeyName::Down, 2).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(tied.p, Step::CompletionScreen), Step::WorkbenchFromList);
  EXPECT_EQ(tied.session.file.link, FileLink::Tied);
}

TEST(CompletionMenu, RestartAndEditWarnOnlyWhenNothingIsSaved) {
  Harness h;
  prepare(h, ListState::Empty, FileLink::None);
  h.key(KeyName::Down, 2).key(KeyName::Enter);
  h.run(Step::CompletionScreen);
  EXPECT_EQ(h.trimmed(1), "            ATTENZIONE !!");
  EXPECT_EQ(h.trimmed(3), "Ricorda che questa frase NON è stata salvata");
  EXPECT_EQ(h.trimmed(4), "in un file ! Premi [INVIO] per salvarla adesso,");
  EXPECT_EQ(h.trimmed(5), "oppure premi [ESC] per NON salvarla e proseguire");
  EXPECT_EQ(h.fg(3, 1), 14);

  // "Modifica": the warning (other keys are ignored), ESC, then the editor, cancelled.
  Harness list;
  prepare(list, ListState::Earlier, FileLink::None, 2);
  list.key(KeyName::Up).key(KeyName::Enter).type("x").key(KeyName::Escape).key(KeyName::Escape);
  Snaps snaps(list, {2, 3, 4});
  EXPECT_EQ(app::dispatch(list.p, Step::CompletionScreen), Step::CompletionScreen);
  EXPECT_EQ(snaps.trimmed(2, 3), "Ricorda che questa lista NON è stata salvata");
  EXPECT_EQ(snaps.trimmed(3, 3), "Ricorda che questa lista NON è stata salvata");
  EXPECT_EQ(snaps.trimmed(4, 1), kEditorTitle);
  EXPECT_EQ(list.con.keys_left(), 0u);

  Harness tied;
  prepare(tied, ListState::Earlier, FileLink::Tied, 2);
  tied.key(KeyName::Up).key(KeyName::Up).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(tied.p, Step::CompletionScreen), Step::RestartFromStart);
  EXPECT_EQ(tied.con.keys_left(), 0u);
}

TEST(CompletionMenu, F1ShowsPageSixThenTheCompletionScreenAgain) {
  Harness h;
  prepare(h, ListState::Empty, FileLink::None);
  h.key(KeyName::F1).type("k");
  EXPECT_EQ(app::dispatch(h.p, Step::CompletionScreen), Step::CompletionScreen);
  EXPECT_EQ(h.trimmed(1), "6                    ANAGRAMMA COMPLETATO, O PARZIALE");
}

TEST(UnsavedWarning, F1ShowsPageTwelveAndTheWarningAgain) {
  Harness h;
  prepare(h, ListState::Empty, FileLink::None);
  h.key(KeyName::F1).type("k").key(KeyName::Escape);
  Snaps snaps(h, {1});
  files::warn_unsaved(h.p, files::UnsavedKind::List);
  EXPECT_EQ(snaps.trimmed(1, 1).substr(0, 3), "12 ");
  EXPECT_EQ(h.trimmed(3), "Ricorda che questa lista NON è stata salvata");
  EXPECT_EQ(h.con.keys_left(), 0u);
}

TEST(ProgramRestart, StartsAfreshWithTheFolderCountedAgain) {
  Harness h;
  prepare(h, ListState::WithCurrent, FileLink::TiedWithCurrent, 7);
  h.session.folder.file_count = 40;
  h.dir.write("a.ana", "\"X\"\r\n");
  h.run(Step::ProgramRestart);
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_EQ(h.session.file.link, FileLink::None);
  EXPECT_EQ(h.session.folder.file_count, 1);
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
}

TEST(UnsavedWarning, EnterThenAnEmptyNameSavesNothingAndTheChosenActionFollows) {
  struct Case {
    int downs;  // from "Crea lista anagrammi" to the chosen entry
    bool editor;
    Step next;
  };
  for (Case c : {Case{2, false, Step::RestartFromStart}, Case{3, true, Step::CompletionScreen}}) {
    SCOPED_TRACE(c.downs);
    Harness h;
    prepare(h, ListState::Empty, FileLink::None);
    h.key(KeyName::Down, c.downs).key(KeyName::Enter);  // the entry, then the warning
    h.key(KeyName::Enter);                              // save now
    h.key(KeyName::Enter);                              // an empty name gives up the save
    if (c.editor) h.key(KeyName::Escape);               // the editor follows: cancelled
    const auto editor_key = static_cast<std::size_t>(c.downs) + 3;
    Snaps snaps(h, {editor_key});
    EXPECT_EQ(app::dispatch(h.p, Step::CompletionScreen), c.next);
    EXPECT_EQ(snaps.has(editor_key), c.editor);
    if (c.editor) {
      EXPECT_EQ(snaps.trimmed(editor_key, 1), kEditorTitle);
    }
    EXPECT_TRUE(h.dir.names().empty());
    EXPECT_EQ(h.session.file.link, FileLink::None);
    EXPECT_EQ(h.con.keys_left(), 0u);
  }
}
