// The working folder booby-trapped with what POSIX file systems have: FIFOs, hard and symbolic
// links, the folder itself deleted. Nothing hangs, nothing outside the folder changes, and the
// user is told why in words.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "list/list_screens.h"
#include "support/files_support.h"
#include "support/harness.h"

using testing_support::Harness;
using testing_support::TempFolder;
using namespace console;
namespace fs = std::filesystem;

namespace {

const std::string kVictim = "\"VITTIMA\"\r\n";

// A folder beside the working one, for files the program must never touch.
struct Outside {
  TempFolder dir;
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
};

// Fails the test instead of hanging it: a FIFO opened for reading without a writer blocks.
class HangGuard {
 public:
  HangGuard() { ::alarm(20); }
  ~HangGuard() { ::alarm(0); }
};

// Start menu: "Carica un file", then the answer at the prompt.
void load_by_name(Harness& h, std::string_view answer) {
  h.key(KeyName::Down).key(KeyName::Enter).type(answer).key(KeyName::Enter);
}

// Start menu: a new phrase, saved from the phrase menu as name.
void save_new_phrase(Harness& h, std::string_view phrase, std::string_view name) {
  h.key(KeyName::Enter).type(phrase).key(KeyName::Enter);
  h.key(KeyName::Up).key(KeyName::Enter);  // "Salva la frase in un file", the last entry
  h.type(name).key(KeyName::Enter);
}

bool is_fifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

TEST(HostileFolder, AFifoLoadedByNameIsRefusedAtOnceWithItsCause) {
  HangGuard guard;
  Harness h;
  h.dir.write("buono.ana", "\"CIAO\"\r\n");
  ASSERT_EQ(::mkfifo((h.dir.path() + "/x.ana").c_str(), 0644), 0);
  load_by_name(h, "x");
  h.run();
  EXPECT_EQ(h.trimmed(1), "ERRORE n. 75  !! non è un file normale. Premi un tasto");
  EXPECT_TRUE(is_fifo(h.dir.path() + "/x.ana"));
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"buono.ana", "x.ana"}));
}

TEST(HostileFolder, FifosNamedLikeTheProgramsOwnFilesBlockNothing) {
  HangGuard guard;
  Harness h;
  ASSERT_EQ(::mkfifo((h.dir.path() + "/~tmp").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((h.dir.path() + "/dir.dir").c_str(), 0644), 0);
  h.dir.write("prima.ana", "\"PRIMA\"\r\n");
  save_new_phrase(h, "ciao mondo", "same");
  h.type("x");  // the confirmation's key
  h.run();
  EXPECT_EQ(h.dir.read("same.ana"), "\"CIAO MONDO\"\r\n");
  EXPECT_TRUE(is_fifo(h.dir.path() + "/~tmp"));  // never the program's to remove

  Harness browse;
  browse.dir.write("a.ana", "\"A\"\r\n");
  ASSERT_EQ(::mkfifo((browse.dir.path() + "/dir.dir").c_str(), 0644), 0);
  load_by_name(browse, "$");
  browse.run();
  EXPECT_EQ(browse.trimmed(2), "A.ANA");
  EXPECT_EQ(browse.dir.read("dir.dir").rfind("\r\n Elenco dei files di anagrammi\r\n", 0), 0u);
}

TEST(HostileFolder, HardLinksToOutsideFilesAreNeverWrittenThrough) {
  Outside outside;
  outside.dir.write("v1", kVictim);
  outside.dir.write("v2", kVictim);
  Harness h;
  ASSERT_EQ(::link(outside.path("v1").c_str(), (h.dir.path() + "/~tmp").c_str()), 0);
  ASSERT_EQ(::link(outside.path("v2").c_str(), (h.dir.path() + "/dir.dir").c_str()), 0);
  h.dir.write("prima.ana", "\"PRIMA\"\r\n");
  save_new_phrase(h, "ciao mondo", "nuovo");
  h.type("x").type("$").key(KeyName::Enter);  // the confirmation's key, then a browse from the prompt
  h.run();
  EXPECT_EQ(h.dir.read("nuovo.ana"), "\"CIAO MONDO\"\r\n");
  EXPECT_EQ(outside.dir.read("v1"), kVictim);
  EXPECT_EQ(outside.dir.read("v2"), kVictim);
}

TEST(HostileFolder, TheBrowserActsOnTheFileItShowsNotOnALinkBesideIt) {
  Outside outside;
  outside.dir.write("v5", "\"VITTIMA\"\r\n");
  Harness h;
  h.dir.write("LINK.ana", "\"MIO\"\r\n");
  ASSERT_EQ(::symlink(outside.path("v5").c_str(), (h.dir.path() + "/link.ana").c_str()), 0);
  files_support::prepare(h);
  load_by_name(h, "$");
  h.key(KeyName::Enter);  // the only entry shown: LINK.ANA
  h.run();
  EXPECT_EQ(h.trimmed(1), "E' stato caricato il file LINK.ANA");
  EXPECT_EQ(h.trimmed(5), "MIO");

  Harness del;
  del.dir.write("LINK.ana", "\"MIO\"\r\n");
  ASSERT_EQ(::symlink(outside.path("v5").c_str(), (del.dir.path() + "/link.ana").c_str()), 0);
  load_by_name(del, "$");
  del.key(KeyName::Delete).key(KeyName::Enter);
  del.run();
  EXPECT_EQ(del.dir.names(), (std::vector<std::string>{"dir.dir", "link.ana"}));  // the link stays
  EXPECT_EQ(outside.dir.read("v5"), "\"VITTIMA\"\r\n");
}

TEST(HostileFolder, ASaveInADeletedWorkingFolderSaysSoAndKeepsThePhrase) {
  Harness h;
  fs::remove_all(h.dir.path());
  save_new_phrase(h, "ciao mondo", "nuovo");
  h.run();
  EXPECT_EQ(h.trimmed(1), "ERRORE n. 75  !! la cartella di lavoro non esiste più. Premi un tasto");
  EXPECT_EQ(h.session.phrase(), "CIAO MONDO");
  EXPECT_FALSE(h.session.tied());
}
