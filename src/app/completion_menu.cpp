// The completion menu: its compositions by LIST_STATE and FILE_STATE, and what follows each entry.
#include "app/app.h"
#include "app/menu.h"
#include "files/files.h"
#include "help/help.h"
#include "list/list.h"
#include "list/list_model.h"

namespace app {

namespace {

// Offers the menu that follows a finished anagram and carries out the entry picked. compose fills
// the menu from LIST_STATE and FILE_STATE and returns how the choice must be followed up; after
// MENU_SELECT, chosen_text turns the highlighted row back into one of these numbers for the
// switch. The numbers are slots of MENU_TEXTS and must keep step with the order in
// FILL_MENU_TEXTS. SAME_PHRASE_RESTART and PARTIAL_RESUME then decide between the workbench, the
// phrase screen and another round of the completion screen.
enum Text {
  kViewList = 6, kExport = 7, kCreateList = 8, kSaveList = 9, kAddToList = 10,
  kAddToListAndFile = 11, kSamePhrase = 12, kRestart = 13, kEditPhrase = 14,
};

struct Composition {
  bool warns = false;     // the unsaved-work warning before "Riparti dall'inizio" and "Modifica"
  // Goes into UNSAVED_KIND (0 the phrase, 1 the list) and is read only when warns is set.
  int unsaved_kind = 0;
  bool file_tied = false; // the continuation that goes straight back into the workbench
};

// The entries on offer for the pair (LIST_STATE, FILE_STATE). The pairs (1, 2), (0, 2) and
// (2, 1) arise only after a same-phrase restart or a resume; they take the entries of the
// nearest file-tied pair: (1, 1), (0, 1) and (2, 2).
Composition compose(Program& p) {
  State& st = p.st;
  // Local copies, so that choosing the entries of a neighbouring pair leaves the states in State
  // as they are.
  int list_state = st.LIST_STATE;
  int file_state = st.FILE_STATE;
  if (file_state == 2 && list_state < 2) file_state = 1;
  if (file_state == 1 && list_state == 2) file_state = 2;

  if (file_state == 0) {
    if (list_state == 0) {
      SET_MENU(st, {kCreateList, kSamePhrase, kRestart, kEditPhrase});
      return {true, 0, false};
    }
    if (list_state == 1) {
      SET_MENU(st, {kAddToList, kSaveList, kViewList, kExport, kSamePhrase, kRestart, kEditPhrase});
      return {true, 1, false};
    }
    // At 100 entries the menu offers no way to another phrase or a restart; at 99 all six entries
    // are there.
    if (st.LIST_COUNT >= 100) {
      list::CAPACITY_WARNING_A(p);
      SET_MENU(st, {kSaveList, kViewList, kExport});
    } else {
      SET_MENU(st, {kSaveList, kViewList, kExport, kSamePhrase, kRestart, kEditPhrase});
    }
    return {true, 1, false};
  }
  if (list_state == 0) {
    SET_MENU(st, {kAddToListAndFile, kSamePhrase, kRestart, kEditPhrase});
  } else if (list_state == 1) {
    SET_MENU(st, {kAddToListAndFile, kViewList, kExport, kSamePhrase, kRestart, kEditPhrase});
  } else {
    // With a file tied, a full list brings the warning but keeps the whole menu.
    if (st.LIST_COUNT >= 100) list::CAPACITY_WARNING_B(p);
    SET_MENU(st, {kViewList, kExport, kSamePhrase, kRestart, kEditPhrase});
  }
  return {false, 0, true};
}

// MENU_ITEMS holds copies of the texts, not their numbers, so the number is found by comparing
// strings. With no file and an empty list, choice 2 is "Riparti con la stessa frase", which
// matches slot 12. A result of 0 means no match and falls to the default of the switch.
int chosen_text(const State& st) {
  const std::string& item = st.MENU_ITEMS[static_cast<std::size_t>(st.MENU_CHOICE)];
  for (int t = 1; t <= 14; ++t) {
    if (st.MENU_TEXTS[static_cast<std::size_t>(t)] == item) return t;
  }
  return 0;
}

}  // namespace

// The same-phrase restart without a file. CLEAR_WIDTH belongs to the frame state handed to CSC, so
// it is set before the call.
void SAME_PHRASE_RESET(Program& p) {
  p.st.CLEAR_WIDTH = 1;
  CSC(p, 1);
  p.st.SAME_PHRASE_RESTART = 1;
}

// The same-phrase restart with a file. FILE_STATE drops to 1 while LIST_STATE stays, so (2, 2)
// becomes (2, 1), one of the pairs compose maps.
void SAME_PHRASE_KEEP_FILE(Program& p) {
  p.st.FILE_STATE = 1;
  p.st.SAME_PHRASE_RESTART = 1;
}

Step COMPLETION_MENU(Program& p) {
  State& st = p.st;
  // 3 makes the completion screen the place the phrase editor returns to.
  st.EDIT_RETURN = 3;
  st.MENU_CHOICE = 1;
  st.MENU_ROW = 12;
  // Cleared before the choice, or a restart flagged on an earlier visit would decide the step at
  // the end.
  st.SAME_PHRASE_RESTART = 0;
  const Composition c = compose(p);
  MENU_SELECT(p);
  // Tested before the choice is read, so F1 never runs the highlighted entry.
  if (st.F1_PRESSED) {
    help::HELP(p.con, 6);
    return Step::CompletionScreen;
  }
  const int text = chosen_text(st);
  if ((text == kRestart || text == kEditPhrase) && c.warns) {
    st.UNSAVED_KIND = c.unsaved_kind;
    UNSAVED_WARNING(p);
  }
  switch (text) {
    case kRestart: return Step::RestartFromStart;
    case kEditPhrase: return Step::PhraseEditor;
    case kCreateList:
    case kAddToList: list::LIST_APPEND(p); break;
    case kAddToListAndFile: files::APPEND_TO_FILE(p); break;
    case kSaveList: files::SAVE_LIST(p); break;
    case kViewList: list::LIST_VIEWER(p); break;
    case kExport: list::TEXT_EXPORT(p); break;
    case kSamePhrase:
      if (c.file_tied) {
        SAME_PHRASE_KEEP_FILE(p);
      } else {
        SAME_PHRASE_RESET(p);
      }
      break;
    default: break;
  }
  if (c.file_tied) {
    if (st.SAME_PHRASE_RESTART || st.PARTIAL_RESUME) return Step::WorkbenchEntry;
    return Step::CompletionScreen;
  }
  // Without a file the two flags lead to different screens, and the same-phrase restart wins if
  // both are set.
  if (st.SAME_PHRASE_RESTART) return Step::PhraseScreen;
  if (st.PARTIAL_RESUME) return Step::WorkbenchEntry;
  return Step::CompletionScreen;
}

}  // namespace app
