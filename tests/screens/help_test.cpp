// F1 on the start menu: the help page it opens, and the key that closes it.
#include "console/kit/debug_log.h"
#include "support/harness.h"

using testing_support::Harness;
using namespace console;

TEST(Help, F1AtStartMenuShowsPageOneInFull) {
  Harness h;
  h.key(KeyName::F1);  // the run ends while the page waits for its key
  h.run();
  EXPECT_EQ(h.trimmed(1), "1                              MENU' INIZIALE");
  EXPECT_EQ(h.fg(1, 1), 1);
  EXPECT_EQ(h.trimmed(3), "   Si inizia il programma scegliendo la frase da anagrammare. Questa può");
  EXPECT_EQ(h.fg(3, 4), 0);
  EXPECT_EQ(h.bg(3, 4), 15);
  EXPECT_EQ(h.trimmed(24), " [CTRL] e [PAUSA] (o BREAK) contemporaneamente.");
  EXPECT_EQ(h.fg(24, 2), 4);
  EXPECT_EQ(h.fg(24, 8), 0);
  EXPECT_EQ(h.trimmed(25), "                   Premi un tasto per tornare al programma !");
  EXPECT_EQ(h.fg(25, 2), 20);
  EXPECT_EQ(h.bg(25, 2), 11);
  EXPECT_EQ(h.bg(25, 80), 15);
}

TEST(Help, KeyClosingThePageIsNotActedOnByTheMenu) {
  // Each of these would move the highlight, reopen the page or leave the menu if it reached it.
  for (console::Key closing : {KeyName::Up, KeyName::Down, KeyName::F1, KeyName::Enter, KeyName::Escape}) {
    SCOPED_TRACE(console::key_name(closing));
    Harness h;
    h.key(KeyName::F1).key(closing);
    h.run();
    EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
    EXPECT_EQ(h.fg(7, 4), 4);  // the highlight still on the first entry, and only there
    EXPECT_EQ(h.bg(7, 4), 15);
    EXPECT_EQ(h.bg(8, 4), 0);
    EXPECT_EQ(h.bg(9, 4), 0);
    EXPECT_EQ(h.con.keys_read(), 2u);
  }
}

TEST(Help, MenuWorksAgainAfterThePageCloses) {
  Harness h;
  h.key(KeyName::F1).key(KeyName::Up).key(KeyName::Up);  // the second arrow reaches the menu
  h.run();
  EXPECT_EQ(h.fg(9, 4), 4);  // on the last entry
  EXPECT_EQ(h.bg(9, 4), 15);
  EXPECT_EQ(h.fg(7, 4), 15);
  EXPECT_EQ(h.bg(8, 4), 0);
}
