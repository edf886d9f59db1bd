// The working folder shared or booby-trapped on every platform: names that differ only in case,
// a folder where a file should be (files_hostile_folder_posix_test.cpp: FIFOs, links, the folder
// deleted).
#include <filesystem>

#include "list/list_screens.h"
#include "support/files_support.h"
#include "support/harness.h"

using testing_support::Harness;
using testing_support::TempFolder;
using namespace console;
namespace fs = std::filesystem;

namespace {

// Start menu: "Carica un file", then the answer at the prompt.
void load_by_name(Harness& h, std::string_view answer) {
  h.key(KeyName::Down).key(KeyName::Enter).type(answer).key(KeyName::Enter);
}

}  // namespace

TEST(HostileFolder, AFolderNamedLikeAnAnagramFileIsRefusedWithItsCause) {
  Harness h;
  h.dir.write("buono.ana", "\"CIAO\"\r\n");
  h.dir.make_dir("y.ana");
  load_by_name(h, "y");
  h.run();
  EXPECT_EQ(h.trimmed(1), "ERRORE n. 75  !! non è un file normale. Premi un tasto");
}

TEST(HostileFolder, NamesThatDifferOnlyInCaseAreEachListedAndReachable) {
  if (!testing_support::holds_names_differing_in_case(TempFolder())) GTEST_SKIP() << testing_support::kNoCaseTwins;
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    Harness h;
    h.dir.write("A.ana", "\"MAIUSCOLA\"\r\n");
    h.dir.write("a.ana", "\"MINUSCOLA\"\r\n");
    load_by_name(h, "$");
    if (entry == 1) h.key(KeyName::Right);
    h.key(KeyName::Enter);
    h.run();
    EXPECT_EQ(h.trimmed(5), entry == 0 ? "MAIUSCOLA" : "MINUSCOLA");
  }
  Harness del;
  del.dir.write("A.ana", "\"MAIUSCOLA\"\r\n");
  del.dir.write("a.ana", "\"MINUSCOLA\"\r\n");
  load_by_name(del, "$");
  del.key(KeyName::Right).key(KeyName::Delete).key(KeyName::Enter);
  del.run();
  EXPECT_TRUE(del.dir.exists("A.ana"));
  EXPECT_FALSE(del.dir.exists("a.ana"));
  EXPECT_EQ(del.trimmed(2), "A.ANA");
}

TEST(HostileFolder, AFailedRewriteInTheViewerLeavesNoMessageAfterItsKey) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.session);
  h.session.list_file = session::ListFile::EarlierInFile;
  h.session.file = {"lista.ana", platform::Match::AnyCase};
  h.dir.make_dir("lista.ana");  // nothing can take its place
  h.key(KeyName::Delete).type("x");
  bool shown = false;
  h.con.on_wait = [&] {
    if (h.trimmed(1).rfind("ERRORE n. 75", 0) == 0) shown = true;
  };
  try {
    list::view_list(h.p);
  } catch (const ProgramEnded&) {
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(h.trimmed(1), "Frase iniziale:");
  EXPECT_EQ(h.fg(1, 1), 14);
}
