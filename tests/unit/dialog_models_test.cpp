// The dialogs as data, without a screen: the menu's highlight, the file-name prompt's answers,
// the browser's grid and moves, and the list viewer's pages.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "files/browser.h"
#include "files/name_prompt.h"
#include "list/list_viewer.h"
#include "session/menu.h"

using console::KeyName;

namespace {

// Names count from 0: numbered(7) gives f0.ana to f6.ana.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("f" + std::to_string(i) + ".ana");
  return names;
}

}  // namespace

TEST(MenuModel, ArrowsGoRoundTheEntriesAndEnterChoosesTheHighlighted) {
  using session::MenuText;
  session::Menu menu{{MenuText::NewPhrase, MenuText::LoadFile, MenuText::EndProgram}};
  EXPECT_EQ(menu.highlighted(), MenuText::NewPhrase);
  // Up from the first of the three entries goes round to the last, and the two Downs below then
  // pass through the first to the second.
  EXPECT_EQ(session::handle_key(menu, KeyName::Up), session::Answer::Redraw);
  EXPECT_EQ(menu.highlighted(), MenuText::EndProgram);
  EXPECT_EQ(session::handle_key(menu, KeyName::Down), session::Answer::Redraw);
  EXPECT_EQ(session::handle_key(menu, KeyName::Down), session::Answer::Redraw);
  EXPECT_EQ(menu.highlighted(), MenuText::LoadFile);
  for (console::Key other :
       {console::Key(KeyName::Left), console::Key(KeyName::Escape), console::Key::of_byte('x')}) {
    // Stay, unlike Redraw, means that nothing on the screen has changed.
    EXPECT_EQ(session::handle_key(menu, other), session::Answer::Stay);
  }
  EXPECT_EQ(menu.highlighted(), MenuText::LoadFile);
  EXPECT_EQ(session::handle_key(menu, KeyName::F1), session::Answer::Help);
  // The outcome carries the entry itself and not its position, so the caller does not depend on
  // the order of the menu.
  EXPECT_EQ(session::handle_key(menu, KeyName::Enter), session::MenuOutcome::done(MenuText::LoadFile));
  EXPECT_EQ(menu.highlighted(), MenuText::LoadFile);
}

TEST(WrappingSelection, OneRowStaysWhereItIs) {
  // The first number is how many rows there are, the second the highlighted row counted from 0,
  // which is 0 when left out.
  console::WrappingSelection one{1};
  one.down();
  EXPECT_EQ(one.at, 0);
  one.up();
  EXPECT_EQ(one.at, 0);
  // A highlight left past the rows (entries deleted under it) comes back round from the top.
  console::WrappingSelection past{3, 5};
  past.down();
  EXPECT_EQ(past.at, 0);
  past = {3, 5};
  past.up();
  // Up only takes one step back, from 5 to 4, which is still past the last of three rows; Down is
  // what comes back to 0 at once.
  EXPECT_EQ(past.at, 4);
}

TEST(NamePromptModel, EachAnswerComesToOneEffect) {
  using files::PromptMode;
  // The two flags after the mode say that the folder has no files to browse and that it has no
  // room for another.
  const files::NamePrompt load{PromptMode::Load, false, false};
  const files::NamePrompt save_full{PromptMode::Save, false, true};
  const files::NamePrompt load_full{PromptMode::Load, false, true};
  const files::NamePrompt empty_folder{PromptMode::Save, true, false};

  EXPECT_TRUE(std::holds_alternative<files::Cancelled>(files::handle_answer(load, "")));
  // An empty answer cancels before room is looked at, so a full folder cannot trap the user in the
  // prompt.
  EXPECT_TRUE(std::holds_alternative<files::Cancelled>(files::handle_answer(save_full, "")));
  struct Case {
    const char* answer;
    files::BrowseOrder order;
  } browses[] = {{"$", files::BrowseOrder::ByName}, {"$$", files::BrowseOrder::NewestFirst}};
  for (const Case& c : browses) {
    SCOPED_TRACE(c.answer);
    // Browsing works with a full folder too, since it takes no new name; only a folder without
    // files refuses it.
    for (const files::NamePrompt& prompt : {load, save_full}) {
      const files::AnswerEffect e = files::handle_answer(prompt, c.answer);
      ASSERT_TRUE(std::holds_alternative<files::Browse>(e));
      EXPECT_EQ(std::get<files::Browse>(e).order, c.order);
    }
    EXPECT_TRUE(std::holds_alternative<files::NoFilesToBrowse>(files::handle_answer(empty_folder, c.answer)));
  }
  // Only "$" and "$$" browse: "$$$" is a name like any other.
  const files::AnswerEffect three = files::handle_answer(load, "$$$");
  ASSERT_TRUE(std::holds_alternative<files::Name>(three));
  EXPECT_EQ(std::get<files::Name>(three).base, "$$$");

  // Nine characters, given without an extension, are already too many for the base name.
  const files::AnswerEffect long_name = files::handle_answer(load, "ninechars");
  ASSERT_TRUE(std::holds_alternative<files::BadName>(long_name));
  EXPECT_EQ(std::get<files::BadName>(long_name).problem, anafile::NameProblem::TooLong);

  const files::AnswerEffect good = files::handle_answer(load_full, "Nome");  // loading takes no room
  ASSERT_TRUE(std::holds_alternative<files::Name>(good));
  EXPECT_EQ(std::get<files::Name>(good).base, "Nome");
  // A full folder takes no name to save under, checked or not.
  EXPECT_TRUE(std::holds_alternative<files::NoRoom>(files::handle_answer(save_full, "Nome")));
  // Room is checked before the name: the answer here is NoRoom even for a name with several dots,
  // never BadName.
  EXPECT_TRUE(std::holds_alternative<files::NoRoom>(files::handle_answer(save_full, "a.b.c.d.e")));
}

TEST(BrowserModel, TheGridIsTheNamesFiveToARowInCapitals) {
  const files::Browser b =
      files::Browser::of(files::PromptMode::Load, {"a.ana", "Bb.ANA", "c.ana", "d.ana", "e.ana", "zeta.Ana"});
  // Rows and columns count from 1. Six names fill one row of five and leave one on the second, so
  // the last row is 2 and the last column 1.
  EXPECT_EQ(b.last_row(), 2);
  EXPECT_EQ(b.last_column(), 1);
  // Each name is padded to 16 places, so five make a full row of 80; a row with one name is filled
  // with blanks to the same width.
  EXPECT_EQ(b.row_text(1),
            "A.ANA           BB.ANA          C.ANA           D.ANA           E.ANA           ");
  EXPECT_EQ(b.row_text(2), "ZETA.ANA" + std::string(72, ' '));
  // Capitals are for the screen only: the selected name keeps the spelling it has in the folder.
  EXPECT_EQ(b.selected(), "a.ana");
  for (int n : {1, 5, 6, 89, 90}) {
    const files::Browser g = files::Browser::of(files::PromptMode::Save, numbered(n));
    // The division rounds up: 6 names give (6 + 4) / 5 = 2 rows, and 90 give 94 / 5 = 18.
    EXPECT_EQ(g.last_row(), (n + 4) / 5) << n;
    // What is left after the full rows: 89 names give 89 - 17 * 5 = 4 in the last row, 90 give 5,
    // never 0.
    EXPECT_EQ(g.last_column(), n - ((n + 4) / 5 - 1) * 5) << n;
  }
}

TEST(BrowserModel, MovesWrapRoundTheRowAndStopAtTheLastName) {
  struct Case {
    std::vector<console::Key> keys;
    int row, column;
    std::string selected;
  } cases[] = {
      {{KeyName::Left}, 1, 5, "f4.ana"},
      {{KeyName::Right, KeyName::Right, KeyName::Right, KeyName::Right, KeyName::Right}, 1, 1, "f0.ana"},
      {{KeyName::Right, KeyName::Right, KeyName::Right, KeyName::Down},
       2,
       2,
       "f6.ana"},                                                                  // down to the last name
      {{KeyName::Down, KeyName::Right, KeyName::Right}, 2, 1, "f5.ana"},           // right past the last name
      {{KeyName::Down, KeyName::Left}, 2, 2, "f6.ana"},                            // left from column 1
      {{KeyName::Down, KeyName::Down, KeyName::Up, KeyName::Up}, 1, 1, "f0.ana"},  // stops at both ends
  };
  for (const Case& c : cases) {
    // Seven names put f0 to f4 on row 1 and f5 and f6 on row 2. From column 4, Down finds no name
    // below and goes to column 2, the last one there.
    files::Browser b = files::Browser::of(files::PromptMode::Load, numbered(7));
    for (console::Key k : c.keys) files::handle_key(b, k);
    EXPECT_EQ(b.row, c.row) << c.keys.size();
    EXPECT_EQ(b.column, c.column) << c.keys.size();
    EXPECT_EQ(b.selected(), c.selected);
  }
}

TEST(BrowserModel, KeysThatLeaveOrActOnTheFile) {
  files::Browser load = files::Browser::of(files::PromptMode::Load, numbered(7));
  files::Browser save = files::Browser::of(files::PromptMode::Save, numbered(7));
  // Keys that act on a file only return what is to be done; the model itself loads, deletes or
  // renames nothing.
  EXPECT_EQ(files::handle_key(load, KeyName::Enter), files::BrowseOutcome::done(files::BrowseEnd::Load));
  EXPECT_EQ(files::handle_key(save, KeyName::Enter),
            session::Answer::Stay);  // nothing to load when saving
  EXPECT_EQ(files::handle_key(save, KeyName::Delete), files::BrowseOutcome::done(files::BrowseEnd::Delete));
  EXPECT_EQ(files::handle_key(save, KeyName::Home), files::BrowseOutcome::done(files::BrowseEnd::Rename));
  // Help carries a follow-up: once the page is closed the browser ends with Relist, so the caller
  // lists the files again.
  EXPECT_EQ(files::handle_key(save, KeyName::F1), files::BrowseOutcome::help_then(help::HelpPage::SaveBrowser, files::BrowseEnd::Relist));
  EXPECT_EQ(files::handle_key(save, KeyName::Escape), files::BrowseOutcome::done(files::BrowseEnd::Closed));
  EXPECT_EQ(files::handle_key(save, KeyName::Up), session::Answer::Stay);  // already on the first row
  EXPECT_EQ(files::handle_key(save, KeyName::Down), session::Answer::Redraw);
  // Holds the row the highlight came from, here row 1, after the Down above has moved it on.
  EXPECT_EQ(save.previous_row, 1);
}

namespace {

anagram_list::AnagramList list_of(int n) {
  anagram_list::AnagramList l;
  l.phrase = "ROMA";
  // Entry 2 is the only partial one, with a plus sign between what is found and the letters left;
  // the others are whole. Entries count from 1.
  for (int i = 1; i <= n; ++i) l.entries.push_back(i == 2 ? "MO + AR" : "E" + std::to_string(i));
  return l;
}

// The highlighted row of the page, from 1, after the keys.
int row_after(list::Viewer& v, const anagram_list::AnagramList& l, std::initializer_list<console::Key> keys) {
  // The answers are dropped on purpose, so a key that only beeps or asks for help can stand in the
  // list too.
  for (console::Key k : keys) list::handle_key(v, l, k);
  // The selection counts from 0 within the page, not within the whole list.
  return v.selection.at + 1;
}

}  // namespace

TEST(ViewerModel, TheHighlightGoesRoundThePageOrRoundTheRowsOfTheLastPage) {
  const anagram_list::AnagramList eleven = list_of(11);
  struct Case {
    std::initializer_list<console::Key> keys;
    int row;
  } cases[] = {
      {{KeyName::Up}, 8},  // a full page: round its eight rows
      {{KeyName::Up, KeyName::Down}, 1},
      {{KeyName::PageDown, KeyName::Up}, 3},  // the last page holds entries 9 to 11
      {{KeyName::PageDown, KeyName::Down, KeyName::Down, KeyName::Down}, 1},
      {{KeyName::Down, KeyName::PageDown}, 1},           // a new page starts on its first row
      {{KeyName::Down, KeyName::Down, KeyName::F1}, 1},  // so does the viewer after its help page
  };
  for (const Case& c : cases) {
    // A fresh viewer for each case, so that no page or highlight carries over from the one before.
    list::Viewer v = list::Viewer::of(eleven);
    EXPECT_EQ(row_after(v, eleven, c.keys), c.row) << c.keys.size();
  }
}

TEST(ViewerModel, PagesStopAtBothEndsWithABeep) {
  const anagram_list::AnagramList eleven = list_of(11);
  list::Viewer v = list::Viewer::of(eleven);
  // page_shown gives the number of the last entry on the page, not how many there are: 8 on the
  // first page, and 11 on the second, which starts at 9 and holds three.
  EXPECT_EQ(v.page_shown(eleven.count()), 8);
  EXPECT_EQ(list::handle_key(v, eleven, KeyName::PageUp), session::Answer::Beep);
  EXPECT_EQ(list::handle_key(v, eleven, KeyName::PageDown), session::Answer::Redraw);
  EXPECT_EQ(v.page_first, 9);
  EXPECT_EQ(v.page_shown(eleven.count()), 11);
  EXPECT_EQ(list::handle_key(v, eleven, KeyName::PageDown), session::Answer::Beep);
  // A key the viewer does not know beeps, where the menu just stays as it is.
  EXPECT_EQ(list::handle_key(v, eleven, console::Key::of_byte('x')), session::Answer::Beep);
  EXPECT_EQ(list::handle_key(v, eleven, KeyName::PageUp), session::Answer::Redraw);
  EXPECT_EQ(v.page_first, 1);
  EXPECT_EQ(list::handle_key(v, eleven, KeyName::Escape), list::ViewerOutcome::done(list::ViewerEnd::Closed));
}

TEST(ViewerModel, EnterResumesOnlyAPartialEntryAndDeleteNeedsAnEntry) {
  anagram_list::AnagramList l = list_of(3);
  list::Viewer v = list::Viewer::of(l);
  // A whole entry has nothing left to resume, so the viewer stays open.
  EXPECT_EQ(list::handle_key(v, l, KeyName::Enter), session::Answer::Redraw);  // entry 1 is whole
  list::handle_key(v, l, KeyName::Down);
  EXPECT_EQ(list::handle_key(v, l, KeyName::Enter), list::ViewerOutcome::done(list::ViewerEnd::Resume));
  // Entries count from 1, which leaves 0 free to mean that no entry is highlighted.
  EXPECT_EQ(v.highlighted(l.count()), 2);
  list::handle_key(v, l, KeyName::Down);
  EXPECT_EQ(list::handle_key(v, l, KeyName::Delete), list::ViewerOutcome::done(list::ViewerEnd::Delete));
  // Entry 3 deleted: the highlight stands on an empty row, where neither key acts.
  l.remove(3);
  EXPECT_EQ(v.highlighted(l.count()), 0);
  EXPECT_EQ(list::handle_key(v, l, KeyName::Delete), session::Answer::Redraw);
  EXPECT_EQ(list::handle_key(v, l, KeyName::Enter), session::Answer::Redraw);
  // Down from index 2 is past the last row, so it goes round to the top, as a WrappingSelection
  // does from any place beyond its rows.
  EXPECT_EQ(row_after(v, l, {KeyName::Down}), 1);  // and goes round the two rows left
}
