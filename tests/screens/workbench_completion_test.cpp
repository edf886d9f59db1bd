// How the workbench ends: complete and partial anagrams, the resume, ENTER, CTRL+ENTER and ESC.
#include <string>
#include <vector>

#include "anagram_list/anagram_list.h"
#include "support/harness.h"

using testing_support::Harness;
using testing_support::Keys;
using namespace console;
using session::ListFile;
using testing_support::finished;

namespace {

void setup(Harness& h, const std::string& phrase, ListFile list_file, const Keys& keys) {
  h.session.list.phrase = phrase;
  h.session.list_file = list_file;
  h.keys(keys);
}

// What the user saw at each key wait: the rows and the cursor.
struct Seen {
  std::vector<std::string> rows;  // index r holds row r, trimmed
  Cursor cursor;
};

void record(Harness& h, std::vector<Seen>& log) {
  h.con.on_wait = [&h, &log] {
    Seen seen;
    seen.rows.resize(26);
    for (int r = 1; r <= 25; ++r) seen.rows[static_cast<std::size_t>(r)] = h.trimmed(r);
    seen.cursor = h.cursor();
    log.push_back(std::move(seen));
  };
}

const std::string kPhraseNotSaved = "Ricorda che questa frase NON è stata salvata";

}  // namespace

TEST(WorkbenchCompletion, CompleteAnagramBecomesTheEntry) {
  struct Case {
    const char* name;
    const char* phrase;
    Keys keys;
    const char* entry;
  };
  const Case cases[] = {
      {"at the last letter", "ROMA", Keys().text("roma"), "ROMA"},
      {"the blanks of the phrase are not letters to place", "CIAO MONDO", Keys().text("ciaomondo"),
       "CIAOMONDO"},
      {"trailing mark dropped", "ROMA", Keys().text("am ").key(KeyName::Home).text("ro"), "ROAM"},
      {"double mark gives two blanks", "AB", Keys().text("a  b"), "A  B"},
      {"after a move in swap mode", "CANE",
       Keys()
           .text("c an")
           .key(KeyName::Insert)
           .key(KeyName::Home)
           .key(KeyName::CtrlRight)
           .key(KeyName::Insert)
           .key(KeyName::End)
           .text("e"),
       "ACNE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    setup(h, c.phrase, ListFile::Empty, c.keys);
    const session::Completion done = finished(h.run(session::step::Workbench{}));
    EXPECT_EQ(h.con.keys_read(), c.keys.list.size()) << "complete at the last key, not before";
    EXPECT_FALSE(done.partial);
    EXPECT_EQ(done.entry(), c.entry);
    EXPECT_EQ(h.trimmed(6), c.entry);
    EXPECT_EQ(h.fg(6, 1), 14);
    EXPECT_EQ(h.trimmed(1), "       Anagramma completato !!");
    EXPECT_EQ(h.fg(1, 8), 26);
    EXPECT_EQ(h.trimmed(3), c.phrase);
    EXPECT_EQ(h.fg(3, 1), 15);
  }
}

TEST(WorkbenchCompletion, ScreenShowsListCountAndMenu) {
  Harness h;
  setup(h, "ROMA", ListFile::Empty, Keys().key(KeyName::PageDown).text("ramo"));
  h.session.list.entries = {"AMOR", "MORA", "RAMO", "ORAM", "MARO"};
  h.run(session::step::Workbench{});
  EXPECT_EQ(h.trimmed(9), "La lista contiene  5  anagrammi");
  EXPECT_EQ(h.fg(9, 1), 14);
  EXPECT_EQ(h.fg(9, 20), 15);
  EXPECT_EQ(h.fg(9, 23), 14);
  EXPECT_EQ(h.trimmed(10), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(h.trimmed(12), "   Aggiungi alla lista");  // the list holds other anagrams
  EXPECT_EQ(h.session.list_file, ListFile::Earlier);
  // The phrase plain on row 3, though the split view was on.
  EXPECT_EQ(h.trimmed(3), "ROMA");
  EXPECT_EQ(h.trimmed(4), "");
}

TEST(WorkbenchCompletion, EscKeepsPartialAnagram) {
  Harness h;
  setup(h, "CIAO MONDO", ListFile::EmptyInFile,
        Keys().text("ciao m").key(KeyName::PageDown).key(KeyName::Escape));
  const session::Completion done = finished(h.run(session::step::Workbench{}));
  EXPECT_EQ(h.trimmed(6), "CIAO M + ONDO");
  EXPECT_EQ(h.fg(6, 1), 14);
  EXPECT_EQ(h.fg(6, 8), 14);  // the plus sign
  EXPECT_EQ(h.fg(6, 10), 4);
  EXPECT_EQ(h.fg(6, 13), 4);
  EXPECT_EQ(h.trimmed(1), "       Anagramma PARZIALE !!");
  EXPECT_EQ(h.trimmed(3), "CIAO MONDO");  // the phrase, plain although the split view was on
  EXPECT_EQ(h.trimmed(4), "");
  EXPECT_TRUE(done.partial);
  EXPECT_EQ(done.halves, (anagram_list::PartialHalves{"CIAO M", "ONDO"}));
  EXPECT_EQ(done.entry(), "CIAO M + ONDO");
  EXPECT_EQ(h.trimmed(12), "   Aggiungi alla lista e al file");
}

TEST(WorkbenchCompletion, PartialResidueKeepsSortedOrder) {
  Harness h;
  setup(h, "CIAO MONDO", ListFile::EmptyInFile, Keys().text("mo  ").key(KeyName::Up).key(KeyName::Escape));
  EXPECT_EQ(finished(h.run(session::step::Workbench{})).entry(), "MO + ACDINOO");
}

TEST(WorkbenchCompletion, SplitPartialEntry) {
  EXPECT_EQ(anagram_list::split_partial("CIAO M + ONDO"), (anagram_list::PartialHalves{"CIAO M", "ONDO"}));
  EXPECT_EQ(anagram_list::split_partial("A  B"), std::nullopt);  // a complete entry has no halves
  EXPECT_EQ(anagram_list::partial_entry({"CIAO M", "ONDO"}), "CIAO M + ONDO");
}

TEST(WorkbenchCompletion, ResumedPartialContinuesWhereItStopped) {
  Harness h;
  std::vector<Seen> seen;
  record(h, seen);
  // Deleting a letter appends it to the residue; finishing gives a new complete entry.
  setup(h, "CIAO MONDO", ListFile::EmptyInFile,
        Keys().key(KeyName::Delete).text("c").key(KeyName::End).text("ondo"));
  h.session.list.entries = {"CIAO M + ONDO"};
  const session::Completion done = finished(h.run(session::step::Workbench{
      session::step::WorkbenchOrigin::Menu, anagram_list::split_partial("CIAO M + ONDO")}));

  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(h.session.phrase(), "CIAO MONDO");
  EXPECT_EQ(seen[0].rows[6], " CIAO_M");
  EXPECT_EQ(seen[0].rows[3], "ONDO");
  EXPECT_EQ(seen[0].rows[10], "Tasti in modo INSERT/CANC");
  EXPECT_EQ(seen[0].cursor.row, 6);
  EXPECT_EQ(seen[0].cursor.col, 1);
  EXPECT_EQ(seen[0].cursor.shape, CursorShape::Underline);
  EXPECT_EQ(h.session.list_file, ListFile::EarlierInFile);

  EXPECT_EQ(seen[1].rows[6], " IAO_M");
  EXPECT_EQ(seen[1].rows[3], "ONDOC");  // a resumed residue takes letters back at its end

  EXPECT_EQ(h.trimmed(1), "       Anagramma completato !!");
  EXPECT_FALSE(done.partial);
  EXPECT_EQ(done.entry(), "CIAO MONDO");
}

TEST(WorkbenchCompletion, ResumeOfOneMissingLetterCompletesWithIt) {
  Harness h;
  setup(h, "ROMA", ListFile::EmptyInFile, Keys().text("a"));
  const app::RunResult r = h.run(
      session::step::Workbench{session::step::WorkbenchOrigin::Menu, anagram_list::split_partial("ROM + A")});
  EXPECT_EQ(finished(r).entry(), "AROM");
}

TEST(WorkbenchCompletion, EscOnEmptyAnagramWarnsThenRestartsProgram) {
  Harness h;
  std::vector<Seen> seen;
  record(h, seen);
  setup(h, "ROMA", ListFile::Empty, Keys().key(KeyName::Escape).key(KeyName::Escape));
  h.session.list.entries = {"AMOR", "MORA", "RAMO"};
  h.run(session::step::Workbench{});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].rows[3], kPhraseNotSaved);
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_TRUE(h.session.list.entries.empty());
  EXPECT_EQ(h.session.phrase(), "");

  // With a file tied there is no warning: ESC alone restarts the program.
  Harness h2;
  setup(h2, "ROMA", ListFile::EmptyInFile, Keys().key(KeyName::Escape));
  EXPECT_EQ(app::dispatch(h2.p, session::step::Workbench{}), session::step::ProgramRestart{});
  EXPECT_EQ(h2.con.keys_read(), 1u);
}

TEST(WorkbenchCompletion, EscWithAnagramWarnsThenShowsPartial) {
  Harness h;
  std::vector<Seen> seen;
  record(h, seen);
  setup(h, "ROMA", ListFile::Empty, Keys().text("ro").key(KeyName::Escape).key(KeyName::Escape));
  h.run(session::step::Workbench{});
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[3].rows[3], kPhraseNotSaved);  // the phrase's warning, not the list's
  EXPECT_EQ(h.trimmed(6), "RO + MA");
  EXPECT_EQ(h.trimmed(1), "       Anagramma PARZIALE !!");
}

TEST(WorkbenchCompletion, EnterStartsOverOnSamePhrase) {
  Harness h;
  setup(h, "ROMA", ListFile::Empty, Keys().text("ro").key(KeyName::Enter));
  EXPECT_EQ(app::dispatch(h.p, session::step::Workbench{}), session::step::PhraseScreen{});
  EXPECT_EQ(h.trimmed(6), "");  // the screen was cleared for the phrase screen
  EXPECT_EQ(h.con.beeps(), 0);

  // With a file tied, a fresh workbench at once, in insert mode; the list and the file no longer
  // hold the anagram just finished as the current one.
  Harness h2;
  setup(h2, "ROMA", ListFile::WithCurrentInFile, Keys().text("ro").key(KeyName::Insert).key(KeyName::Enter));
  const session::step::Workbench again{session::step::WorkbenchOrigin::Again, std::nullopt};
  EXPECT_EQ(app::dispatch(h2.p, session::step::Workbench{}), again);
  EXPECT_EQ(h2.session.list_file, ListFile::EmptyInFile);
  h2.run(again);
  EXPECT_EQ(h2.trimmed(6), "");
  EXPECT_EQ(h2.trimmed(3), "ROMA");
  EXPECT_EQ(h2.trimmed(10), "Tasti in modo INSERT/CANC");
  EXPECT_EQ(h2.cursor().col, 1);
  EXPECT_EQ(h2.cursor().shape, CursorShape::Underline);
}

TEST(WorkbenchCompletion, CtrlEnterOpensEditorAndCancelComesBackAsItWas) {
  Harness h;
  std::vector<Seen> seen;
  record(h, seen);
  // r, o, INS, CTRL+ENTER; ESC on the warning goes on without saving, ESC in the editor
  // cancels the edit; then PAGE DOWN on the workbench.
  setup(h, "ROMA", ListFile::Empty,
        Keys()
            .text("ro")
            .key(KeyName::Insert)
            .key(KeyName::CtrlEnter)
            .key(KeyName::Escape, 2)
            .key(KeyName::PageDown));
  h.run(session::step::Workbench{});
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[4].rows[3], kPhraseNotSaved);
  EXPECT_EQ(seen[5].rows[1], "      MODIFICA LA FRASE !");
  EXPECT_EQ(seen[5].rows[6], "ROMA");

  // A cancelled edit returns to the workbench with everything kept.
  EXPECT_EQ(h.session.phrase(), "ROMA");
  EXPECT_EQ(h.trimmed(6), "RO");
  EXPECT_EQ(h.cursor().col, 2);
  EXPECT_EQ(h.cursor().shape, CursorShape::Block);
  EXPECT_EQ(h.trimmed(10), "Tasti in modo SCAMBIA/SPOSTA");
  EXPECT_EQ(h.trimmed(3), "A");
  EXPECT_EQ(h.trimmed(4), "M");

  // With a file tied, the editor comes at once.
  Harness h2;
  setup(h2, "ROMA", ListFile::EmptyInFile, Keys().key(KeyName::CtrlEnter));
  h2.run(session::step::Workbench{});
  EXPECT_EQ(h2.con.keys_read(), 1u);
  EXPECT_EQ(h2.trimmed(1), "      MODIFICA LA FRASE !");
  EXPECT_EQ(h2.trimmed(6), "ROMA");
}

TEST(WorkbenchCompletion, FullListIsDroppedInsteadOfEntering) {
  Harness h;
  setup(h, "ROMA", ListFile::WithCurrentInFile, Keys().key(KeyName::Enter));
  h.session.list.entries.assign(100, "AMOR");
  const std::optional<anagram_list::PartialHalves> picked = anagram_list::split_partial("RO + MA");
  const session::Step next =
      app::dispatch(h.p, session::step::Workbench{session::step::WorkbenchOrigin::Menu, picked});
  EXPECT_EQ(next, session::step::PhraseScreen{picked});
  EXPECT_EQ(h.session.phrase(), "ROMA");
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_EQ(h.session.list_file, ListFile::WithCurrent);  // the tie is cut; the rest waits for the workbench

  // "Anagramma la frase" on the phrase screen then opens the workbench on the emptied list,
  // still resuming the partial anagram that was picked.
  const session::Step anagram = app::dispatch(h.p, next);
  EXPECT_EQ(anagram, (session::step::Workbench{session::step::WorkbenchOrigin::Menu, picked}));
  h.run(anagram);
  EXPECT_EQ(h.trimmed(6), " RO");
  EXPECT_EQ(h.trimmed(3), "MA");
  EXPECT_EQ(h.trimmed(10), "Tasti in modo INSERT/CANC");
  EXPECT_EQ(h.session.list_file, ListFile::Empty);
}

TEST(WorkbenchCompletion, ThePhraseStaysInItsPlainColourWhateverKeyDismissedAMessage) {
  // "Crea lista anagrammi", its message dismissed with the sort key: the completion screen
  // comes back with the phrase in white, as it first showed it.
  Harness h;
  setup(h, "RO", ListFile::Empty, Keys().text("ro").key(KeyName::Enter).key(KeyName::Up));
  h.run(session::step::Workbench{});
  EXPECT_EQ(h.trimmed(1), "       Anagramma completato !!");
  EXPECT_EQ(h.trimmed(3), "RO");
  EXPECT_EQ(h.fg(3, 1), 15);
  EXPECT_EQ(h.session.list.count(), 1);
}
