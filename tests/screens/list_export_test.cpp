// The text export: the file byte for byte, its name from the clock, its messages, its failures.
#include <string>
#include <vector>

#include "list/list_screens.h"
#include "support/harness.h"
#include "support/list_support.h"

using testing_support::Harness;
using testing_support::ScreenLog;
using testing_support::draw_caller;
using testing_support::run_export;
using namespace console;

namespace {

// Each test puts a list in a fresh Harness session, scripts the keys, and runs the export either
// directly or through the completion menu. It then compares the directory, the file text, the
// session or the screen with what is expected. The harness clock supplies both the file name and
// the last line of the file. This constant therefore holds only while the clock keeps its starting
// time; tests that move the clock build their own ending.
const std::string kDateLine = "    Lista creata il giorno 21-03-2026 alle ore 09:30:05\r\n";

}  // namespace

// The count line and the entries each have an empty line after them. With no entries the two empty
// lines meet, so the count is followed directly by "\r\n\r\n\r\n". A partial entry such as "CIAO M
// + ONDO" is written with its plus sign and counted like a complete one.
TEST(TextExport, WritesTheListByteForByte) {
  struct Case {
    std::vector<std::string> entries;
    std::string body;  // from the count line to the empty line before the date
  };
  const std::vector<Case> cases = {
      {{"MONDO CIAO", "CIAO M + ONDO"},
       "     ANAGRAMMI OTTENUTI: 2 \r\n\r\nMONDO CIAO\r\nCIAO M + ONDO\r\n\r\n"},
      {{}, "     ANAGRAMMI OTTENUTI: 0 \r\n\r\n\r\n"},
      {testing_support::numbered_entries(12),
       "     ANAGRAMMI OTTENUTI: 12 \r\n\r\nANAGRAMMA 1\r\nANAGRAMMA 2\r\nANAGRAMMA 3\r\nANAGRAMMA 4\r\n"
       "ANAGRAMMA 5\r\nANAGRAMMA 6\r\nANAGRAMMA 7\r\nANAGRAMMA 8\r\nANAGRAMMA 9\r\nANAGRAMMA 10\r\n"
       "ANAGRAMMA 11\r\nANAGRAMMA 12\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.size());
    Harness h;
    testing_support::set_list(h.session, "CIAO MONDO", c.entries);
    // The list starts out tied to prova.ana, so the checks after the export can show that writing
    // a text file changes neither the entries nor the tie.
    h.session.list_file = session::ListFile::EarlierInFile;
    h.session.file = {"prova.ana"};
    h.type("x");
    EXPECT_TRUE(run_export(h));
    EXPECT_EQ(h.dir.names(), std::vector<std::string>{"093005.txt"});  // nothing else left behind
    EXPECT_EQ(h.dir.read("093005.txt"),
              "     FRASE DA ANAGRAMMARE:\r\n\r\nCIAO MONDO\r\n\r\n" + c.body + kDateLine);
    EXPECT_EQ(h.session.list.entries, c.entries);
    EXPECT_EQ(h.session.list_file, session::ListFile::EarlierInFile);
  }
}

TEST(TextExport, ShowsItsMessagesOverTheCallingScreen) {
  Harness h;
  testing_support::set_list(h.session, "CIAO MONDO", {"MONDO CIAO"});
  draw_caller(h);
  // The log has to exist before the export runs, because it keeps the screen as it stood at each
  // wait for a key. Index 0 below is the single wait at the closing message.
  ScreenLog log(h);
  h.type("x");
  EXPECT_TRUE(run_export(h));
  ASSERT_EQ(log.waits(), 1u);
  EXPECT_EQ(log.row(0, 1), "ESPORTA LA LISTA COME FILE DI TESTO!");
  EXPECT_EQ(log.row(0, 20), " IL NOME DEL FILE CORRISPONDERA' ALL'ORA CORRENTE");
  EXPECT_EQ(log.row(0, 22), "  Lista salvata nel file 093005.txt ! Premi un tasto");
  EXPECT_EQ(log.row(0, 24), "");
  // Rows the export does not use must still show the caller's text. Row 24 is checked as blank
  // above, so it is cleared although no message goes there.
  for (int r : {2, 3, 12, 19, 21, 23}) EXPECT_EQ(log.row(0, r), "CALLER ROW " + std::to_string(r));
  EXPECT_EQ(log.beeps(0), 2);
  EXPECT_EQ(h.fg(1, 1), 31);
  EXPECT_EQ(h.bg(1, 1), 1);
  // The title has 36 characters, so column 37 is one coloured blank and column 38 is back on the
  // background of the caller.
  EXPECT_EQ(h.bg(1, 37), 1);  // the title's own trailing blank
  EXPECT_EQ(h.bg(1, 38), 0);
  for (int r : {20, 22}) {
    EXPECT_EQ(h.fg(r, 3), 26);
    EXPECT_EQ(h.bg(r, 3), 4);
  }
  // The message colours must not stay set, or whatever is drawn next would inherit them.
  EXPECT_EQ(h.con.screen().foreground(), 15);
  EXPECT_EQ(h.con.screen().background(), 0);
}

TEST(TextExport, NameIsTheTimeOfDayWithLeadingZeros) {
  struct Case {
    int hour, minute, second;
    std::string name;
  };
  for (const Case& c :
       {Case{9, 30, 5, "093005.txt"}, Case{0, 0, 0, "000000.txt"}, Case{23, 59, 7, "235907.txt"}}) {
    SCOPED_TRACE(c.name);
    Harness h;
    testing_support::set_list(h.session, "CIAO MONDO", {"MONDO CIAO"});
    h.clock.set(c.hour, c.minute, c.second);
    h.type("x");
    EXPECT_TRUE(run_export(h));
    EXPECT_EQ(h.dir.names(), std::vector<std::string>{c.name});
    EXPECT_EQ(h.trimmed(22), "  Lista salvata nel file " + c.name + " ! Premi un tasto");
    const std::string text = h.dir.read(c.name);
    const std::string time = c.name.substr(0, 2) + ":" + c.name.substr(2, 2) + ":" + c.name.substr(4, 2);
    // The last ten characters are the eight of the time and the closing "\r\n". For 235907.txt the
    // time rebuilt from the name is 23:59:07, so name and text must come from the same clock
    // reading.
    EXPECT_EQ(text.substr(text.size() - 10), time + "\r\n");
  }
}

// Day first, as an Italian reads a date: 01-04-2027 would be the first of April.
TEST(TextExport, DatesTheListDayFirst) {
  struct Case {
    int month, day, year;
    std::string date;
  };
  // Case gives the month first, in the order FixedClock takes it after the time: 1, 4, 2027 is the
  // fourth of January and must print as 04-01-2027.
  for (const Case& c : {Case{1, 4, 2027, "04-01-2027"}, Case{12, 31, 2026, "31-12-2026"}, Case{3, 9, 2030, "09-03-2030"}}) {
    SCOPED_TRACE(c.date);
    Harness h;
    h.clock = platform::FixedClock{9, 30, 5, c.month, c.day, c.year};
    testing_support::set_list(h.session, "CIAO MONDO", {"MONDO CIAO"});
    h.type("x");
    EXPECT_TRUE(run_export(h));
    const std::string text = h.dir.read("093005.txt");
    const std::string last = "    Lista creata il giorno " + c.date + " alle ore 09:30:05\r\n";
    // The sizes are unsigned: with a text shorter than the line, the subtraction below would wrap
    // round and substr would throw, so the test stops here first.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
  }
}

// An export never replaces anything of its name (an export of the same second, yesterday's at the
// same time, the user's own file, a folder): it takes the first free name that keeps the time.
TEST(TextExport, NeverReplacesAnythingAndSaysTheNameItTook) {
  struct Case {
    std::vector<std::string> taken;
    std::string name;
  };
  // A trailing slash marks a folder, which blocks a name just as a file does. In the second case
  // 093005-2.TXT counts as taken in spite of its capitals, so the export moves on to 093005-3.txt.
  const std::vector<Case> cases = {
      {{"093005.txt"}, "093005-2.txt"},
      {{"093005.txt", "093005-2.TXT"}, "093005-3.txt"},
      {{"093005.txt/"}, "093005-2.txt"},
  };
  const std::string kept = "an export from yesterday at the same time, longer than the new one ........";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    testing_support::set_list(h.session, "CIAO MONDO", {});
    for (const std::string& name : c.taken) {
      if (name.ends_with('/')) {
        h.dir.make_dir(name.substr(0, name.size() - 1));
      } else {
        h.dir.write(name, kept);
      }
    }
    h.type("x");
    EXPECT_TRUE(run_export(h));
    EXPECT_EQ(h.trimmed(22), "  093005.txt esiste già: lista salvata nel file " + c.name + " ! Premi un tasto");
    for (const std::string& name : c.taken) {
      if (!name.ends_with('/')) {
        EXPECT_EQ(h.dir.read(name), kept);
      }
    }
    EXPECT_EQ(h.dir.read(c.name),
              "     FRASE DA ANAGRAMMARE:\r\n\r\nCIAO MONDO\r\n\r\n     ANAGRAMMI OTTENUTI: 0 \r\n\r\n\r\n" +
                  kDateLine);
    // Exactly one name is added, so the search for a free name leaves no extra file behind.
    EXPECT_EQ(h.dir.names().size(), c.taken.size() + 1);
  }
}

TEST(TextExport, RunsFromTheCompletionMenuAndComesBackToIt) {
  Harness h;
  testing_support::set_list(h.session, "CIAO MONDO", {"MONDO CIAO"});
  h.session.list_file = session::ListFile::WithCurrent;
  // DOWN twice reaches the third menu entry, ENTER starts the export and "x" answers its message.
  // Those are the four keys counted below; the menu then waits for a fifth that the script does
  // not have.
  h.key(KeyName::Down, 2).key(KeyName::Enter).type("x");  // "Esporta la lista in un file di testo", the message
  h.run(session::step::CompletionScreen{{false, {"MONDO CIAO", ""}}});
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"093005.txt"});
  EXPECT_EQ(h.con.keys_read(), 4u);
  EXPECT_EQ(h.trimmed(12), "   Salva la lista in un file");  // the menu again, its first entry chosen
  EXPECT_EQ(h.fg(12, 4), 4);
}
