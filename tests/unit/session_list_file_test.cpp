// Where the list stands against its file and the anagram just finished: each state and where
// each operation takes it, and the steps compared with one screen.
#include <gtest/gtest.h>

#include "session/program.h"
#include "session/session.h"

namespace {

using session::ListFile;

TEST(ListFile, EveryStateAndWhereEachOperationTakesIt) {
  struct Row {
    ListFile from;
    bool in_file;
    ListFile untied;         // the file is no longer the list's
    ListFile tied;           // the list saved whole to a new file
    ListFile with_current;   // the anagram just finished added
    ListFile fresh_empty;    // a new anagram on an empty list
    ListFile fresh_earlier;  // a new anagram on a list with entries
  };
  const Row rows[] = {
      {ListFile::Empty, false, ListFile::Empty, ListFile::EmptyInFile, ListFile::WithCurrent, ListFile::Empty,
       ListFile::Earlier},
      {ListFile::Earlier, false, ListFile::Earlier, ListFile::EarlierInFile, ListFile::WithCurrent,
       ListFile::Empty, ListFile::Earlier},
      {ListFile::WithCurrent, false, ListFile::WithCurrent, ListFile::WithCurrentInFile,
       ListFile::WithCurrent, ListFile::Empty, ListFile::Earlier},
      {ListFile::EmptyInFile, true, ListFile::Empty, ListFile::EmptyInFile, ListFile::WithCurrentInFile,
       ListFile::EmptyInFile, ListFile::EarlierInFile},
      {ListFile::EarlierInFile, true, ListFile::Earlier, ListFile::EarlierInFile, ListFile::WithCurrentInFile,
       ListFile::EmptyInFile, ListFile::EarlierInFile},
      {ListFile::WithCurrentInFile, true, ListFile::WithCurrent, ListFile::WithCurrentInFile,
       ListFile::WithCurrentInFile, ListFile::EmptyInFile, ListFile::EarlierInFile},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.from));
    EXPECT_EQ(session::in_file(r.from), r.in_file);
    EXPECT_EQ(session::untie(r.from), r.untied);
    EXPECT_EQ(session::tie(r.from), r.tied);
    EXPECT_EQ(session::add_current(r.from), r.with_current);
    EXPECT_EQ(session::new_anagram(r.from, 0), r.fresh_empty);
    EXPECT_EQ(session::new_anagram(r.from, 3), r.fresh_earlier);
    // A tie and its cut leave the list as it was.
    EXPECT_EQ(session::untie(session::tie(r.from)), session::untie(r.from));
    EXPECT_EQ(session::tie(session::untie(r.from)), session::tie(r.from));
  }
}

TEST(FolderStatus, FullFromTheCountAtTheCapacity) {
  session::FolderStatus folder;
  for (int count :
       {0, 1, session::kFolderMaxFiles - 1, session::kFolderMaxFiles, session::kFolderMaxFiles + 5}) {
    SCOPED_TRACE(count);
    folder.set_count(count);
    EXPECT_EQ(folder.full(), count >= session::kFolderMaxFiles);
    EXPECT_EQ(folder.empty(), count == 0);
  }
}

TEST(Step, ComparesWithOneScreenAndWhatItCarries) {
  const anagram_list::PartialHalves picked{"RO", "MA"};
  const session::Step resumed = session::step::Workbench{session::step::WorkbenchOrigin::Menu, picked};
  EXPECT_EQ(resumed, (session::step::Workbench{session::step::WorkbenchOrigin::Menu, picked}));
  EXPECT_NE(resumed, session::step::Workbench{});  // another entry, or none, is another step
  EXPECT_NE(resumed, (session::step::Workbench{session::step::WorkbenchOrigin::Again, picked}));
  EXPECT_NE(resumed, session::step::PhraseScreen{picked});  // another screen
  const session::Step done = session::step::CompletionScreen{{true, picked}};
  EXPECT_EQ(done, (session::step::CompletionScreen{{true, picked}}));
  EXPECT_NE(done, (session::step::CompletionScreen{{false, picked}}));
  EXPECT_EQ(std::get<session::step::CompletionScreen>(done).done.entry(), "RO + MA");
}

}  // namespace
