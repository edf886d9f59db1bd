// The workbench's ways in, its full redraw, and the key loop with the key classification.
#include <optional>

#include "console/keys.h"
#include "help/help.h"
#include "workbench/edit_operations.h"
#include "workbench/entry_form.h"
#include "workbench/residue_tools.h"
#include "workbench/workbench.h"
#include "workbench/workbench_endings.h"
#include "workbench/workbench_screen.h"

namespace workbench {

using app::Step;

namespace {

// The keys that are not letters or the space bar: cursor, deletions, residue tools, switches.
void COMMAND_KEYS(app::Program& p) {
  app::State& st = p.st;
  const console::Key k = st.LAST_KEY;
  const bool insert_mode = st.INSERT_MODE == 1;
  st.KEY_CLASS = 1;
  if (k == console::KeyName::Right || k == console::KeyName::Left || k == console::KeyName::Home || k == console::KeyName::End) {
    MOVE_CURSOR(st, k);
  } else if (k == console::KeyName::CtrlLeft && !insert_mode) {
    MOVE_LEFT(st);
  } else if (k == console::KeyName::CtrlRight && !insert_mode) {
    MOVE_RIGHT(st);
  } else if (k == console::KeyName::Delete && insert_mode && st.CURSOR_POS < st.ANAGRAM_LENGTH) {
    st.CUT_AFTER = 1;
    st.DELETE_KIND = 1;
    DELETE_CHAR(p);
    st.CUT_AFTER = 0;
    st.DELETE_KIND = 0;
    st.CURSOR_POS -= 1;
    HOLD_CURSOR(st);
  } else if (k == console::KeyName::Backspace && insert_mode && st.CURSOR_POS != 0) {
    st.CUT_BEFORE = 1;
    st.DELETE_KIND = 2;
    DELETE_CHAR(p);
    st.CUT_BEFORE = 0;
    st.DELETE_KIND = 0;
    st.CURSOR_POS -= 2;
    HOLD_CURSOR(st);
  } else if (k == console::KeyName::Down || k == console::KeyName::Up) {
    COMPACT(st);
    if (k == console::KeyName::Down) {
      SHUFFLE_RESIDUE(st, p.rnd);
    } else {
      SORT_RESIDUE(st);
    }
    SHOW_RESIDUE(p);
    st.RESIDUE_REARRANGED = 1;
  } else if (k == console::KeyName::Backspace && insert_mode) {
    // At the start of the anagram there is nothing to delete; the key is still a valid one.
  } else if (k == console::KeyName::PageDown) {
    st.SPLIT_VIEW = 1 - st.SPLIT_VIEW;
    SHOW_RESIDUE(p);
  } else if (k == console::KeyName::PageUp) {
    st.SHOW_PHRASE = 1 - st.SHOW_PHRASE;
    SHOW_PHRASE_ROW(p);
  } else {
    st.KEY_CLASS = 0;
  }
}

// Sorts LAST_KEY into KEY_CLASS, handling the command keys on the way. Returns the next step
// when the key leaves the workbench.
std::optional<Step> CLASSIFY_KEY(app::Program& p, std::string& typed) {
  app::State& st = p.st;
  if (st.LAST_KEY == console::KeyName::Insert && st.ANAGRAM_LENGTH != 0) {
    st.KEY_CLASS = 1;
    SWITCH_MODE(st);
    SHOW_KEY_HELP(p);
  } else if (st.LAST_KEY.is_extended() || st.LAST_KEY == console::KeyName::Backspace) {
    COMMAND_KEYS(p);
  } else if (st.LAST_KEY == console::KeyName::CtrlEnter) {
    return CTRL_ENTER_KEY(p);
  } else if (st.LAST_KEY == console::KeyName::Enter) {
    st.KEY_CLASS = 1;
  } else if (st.LAST_KEY == console::KeyName::Escape) {
    return ESC_KEY(p);
  } else if (st.LAST_KEY == console::Key::of_byte(' ')) {
    typed = app::SPACE_MARK;
    st.KEY_CLASS = 3;
  } else {
    typed = app::UCASE(std::string(1, st.LAST_KEY.ch));
    if (typed[0] >= 'A' && typed[0] <= 'Z') st.KEY_CLASS = 2;
  }
  return std::nullopt;
}

// A key that does nothing here: the message on row 25 until the next key, and no change.
void INVALID_KEY(app::Program& p) {
  app::CSC(p, 3);
  p.st.BOTTOM_LINE_DIRTY = 1;
}

// One turn per key until the anagram is complete or a key leaves the workbench.
Step WORKBENCH_LOOP(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  bool draw = true;  // an invalid key goes straight back to the wait
  for (;;) {
    if (draw) {
      st.CUT_BEFORE = 0;
      st.CUT_AFTER = 0;
      if (st.ANAGRAM_LETTERS == st.PHRASE_LETTERS) {
        st.PARTIAL_FLAG = 0;
        return Step::CompletionScreen;
      }
      SHOW_ANAGRAM_ROW(p);
    }
    draw = true;

    s.locate(st.CURSOR_ROW, st.CURSOR_COLUMN);
    s.show_cursor(true);
    s.cursor_shape(st.INSERT_MODE * 4, 7);
    app::KEY_WAIT(p);
    if (st.F1_PRESSED) {
      help::HELP(p.con, 8 + st.INSERT_MODE);
      return Step::WorkbenchRedraw;
    }

    st.KEY_CLASS = 0;
    std::string typed;
    if (std::optional<Step> leave = CLASSIFY_KEY(p, typed)) return *leave;
    if (st.KEY_CLASS == 0) {
      INVALID_KEY(p);
      draw = false;
      continue;
    }
    if (st.KEY_CLASS == 2) {
      st.RESIDUE_HIT = static_cast<int>(app::INSTR(st.RESIDUE, typed));
      if (st.RESIDUE_HIT == 0) {
        INVALID_KEY(p);
        draw = false;
        continue;
      }
      PLACE_CHAR(st, typed);
      UPDATE_RESIDUE(p);
      continue;
    }
    if (st.LAST_KEY == console::KeyName::Enter) return ENTER_KEY(p);
    if (st.KEY_CLASS == 3) INSERT_BLANK(st);
  }
}

}  // namespace

Step WORKBENCH_ENTRY(app::Program& p, bool from_phrase_menu) {
  app::State& st = p.st;
  if (!from_phrase_menu) st.PHRASE = st.ANAGRAM_LIST[0];
  if (st.LIST_COUNT >= 100) {
    // A full list is dropped here, so the workbench never runs with one; PARTIAL_RESUME stays.
    st.LIST_COUNT = 0;
    st.FILE_STATE = 0;
    app::CSC(p, 1);
    return Step::PhraseScreen;
  }
  return WORKBENCH_START(p);
}

Step WORKBENCH_START(app::Program& p) {
  app::State& st = p.st;
  st.CURSOR_POS = 0;
  st.INSERT_MODE = 1;
  st.ANAGRAM_LETTERS = 0;
  st.CURSOR_ROW = 6;
  st.CURSOR_COLUMN = 1;
  st.SPLIT_VIEW = 0;
  st.SHOW_PHRASE = 0;
  st.RESIDUE_REARRANGED = 0;
  st.EDIT_RETURN = 2;
  st.LIST_STATE = st.LIST_COUNT != 0 ? 1 : 0;
  if (st.PARTIAL_RESUME) {
    RESUME_PARTIAL(st);
  } else {
    st.CURRENT_ANAGRAM.clear();
    st.RESIDUE = st.PHRASE;
    st.ANAGRAM_LENGTH = 0;
  }
  st.PHRASE_TEMPLATE = st.PHRASE;
  const std::string residue = st.RESIDUE;
  st.RESIDUE = st.PHRASE;
  COMPACT(st);
  st.PHRASE_LETTERS = st.COMPACT_COUNT;
  st.RESIDUE = residue;
  st.CLEAR_WIDTH = st.PHRASE.size() > 39 ? 1 : 0;
  return WORKBENCH_REDRAW(p);
}

Step WORKBENCH_REDRAW(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  app::CSC(p, 1);
  s.locate(3, 1);
  s.show_cursor(true);
  s.color(15, 0);
  // Plain whatever SPLIT_VIEW says; the next residue redraw brings the split rows back.
  s.print_line(st.RESIDUE);
  SHOW_KEY_HELP(p);
  return WORKBENCH_LOOP(p);
}

}  // namespace workbench
