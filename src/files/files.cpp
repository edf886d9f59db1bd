// The anagram files: save to a new file, rewrite, append, load, and the screen after a load.
#include "files/files.h"


#include "app/error_trap.h"
#include "app/folder_warnings.h"
#include "app/menu.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "files/ana_format.h"
#include "files/browser.h"
#include "files/name_prompt.h"
#include "help/help.h"
#include "list/list_model.h"
#include "phrase/phrase.h"

namespace files {

using namespace console::literals;

namespace {

// The phrase and the list written to FILE_NAME through TEMP_FILE: as a new file, or over the
// old one.
int WRITE_LIST(app::Program& p, bool replacing) {
  const app::State& st = p.st;
  return p.folder.write_through(app::TEMP_FILE, st.FILE_NAME, ana_bytes(st.ANAGRAM_LIST.data(), st.LIST_COUNT),
                                replacing);
}

// A failure of a save, rewrite or append: the trap shows it and the operation is abandoned;
// the folder has already put back whatever the operation touched.
void ABANDON(app::Program& p, int number) {
  app::ERROR_TRAP(p, number, true);
  p.st.LAST_ERROR = 0;
}

// Prompt, browser, writing and state, common to both saves. FILE_NAME ends as the saved name,
// or empty when the user cancelled.
void SAVE_TO_NEW_FILE(app::Program& p) {
  app::State& st = p.st;
  for (;;) {
    st.SAVE_MODE = 1;
    FILE_NAME_PROMPT(p);
    if (st.FILE_NAME.empty()) return;
    if (is_browse_answer(st.FILE_NAME)) {
      for (;;) {
        app::CSC(p, 1);
        FILE_BROWSER(p);
        if (st.F1_PRESSED != 1) break;
        help::HELP(p.con, 11);
      }
      continue;
    }
    if (st.FOLDER_FULL == 1) continue;
    st.FILE_NAME += ".ana";
    if (const int err = WRITE_LIST(p, false)) {
      ABANDON(p, err);
      continue;
    }
    if (st.LIST_COUNT == 100) {
      st.LIST_STATE = 0;
      st.FILE_STATE = 0;
      st.SAME_PHRASE_RESTART = 1;
    } else {
      st.FILE_STATE = st.LIST_STATE == 2 ? 2 : 1;
    }
    st.FILE_COUNT += 1;
    st.NO_FILES = 0;
    st.FOLDER_FULL = st.FILE_COUNT == 90 ? 1 : 0;
    if (st.FOLDER_FULL == 1) app::FOLDER_FULL_WARNING(p);
    return;
  }
}

void SAVE_AND_CONFIRM(app::Program& p, std::string_view confirmation) {
  SAVE_TO_NEW_FILE(p);
  if (p.st.FILE_NAME.empty()) {
    app::CSC(p, 1);
    return;
  }
  app::HEA(p, 13, std::string(confirmation) + app::UCASE(p.st.FILE_NAME) + ". Premi un tasto");
  app::KEY_WAIT(p);
  app::CSC(p, 1);
}

std::string_view problem_message(AnaProblem problem) {
  switch (problem) {
    case AnaProblem::Empty:
      return "Il file è vuoto !! Premi un tasto"_cp;
    case AnaProblem::TooLarge:
      return "Il file è troppo grande per essere un file di anagrammi !! Premi un tasto"_cp;
    case AnaProblem::BadPhrase:
      return "La prima riga del file non è una frase valida !! Premi un tasto"_cp;
    case AnaProblem::TooManyEntries:
      return "Il file contiene più di 100 anagrammi !! Premi un tasto"_cp;
    case AnaProblem::BadEntry:
      return "Il file contiene anagrammi non validi !! Premi un tasto";
    case AnaProblem::None:
      break;
  }
  return {};
}

}  // namespace

void SAVE_PHRASE(app::Program& p) {
  SAVE_AND_CONFIRM(p, "  La frase è salvata in "_cp);
}

void SAVE_LIST(app::Program& p) {
  SAVE_AND_CONFIRM(p, "  La lista è salvata in "_cp);
}

void SAVE_UNSAVED_WORK(app::Program& p) {
  if (p.st.UNSAVED_KIND == 1) {
    SAVE_LIST(p);
  } else {
    SAVE_PHRASE(p);
  }
}

void REWRITE_FILE(app::Program& p) {
  // The new content replaces the old file in one rename: at no moment is there no file.
  if (const int err = WRITE_LIST(p, true)) ABANDON(p, err);
}

void APPEND_TO_FILE(app::Program& p) {
  app::State& st = p.st;
  if (st.LIST_COUNT >= 100) return;  // never offered with a full list
  const int count = st.LIST_COUNT, list_state = st.LIST_STATE, file_state = st.FILE_STATE;
  st.FILE_STATE = 2;
  list::LIST_APPEND(p);
  if (const int err = p.folder.append_file(st.FILE_NAME, ana_line(st.CURRENT_ANAGRAM))) {
    // Nothing was added, neither to the file nor to the list: the menu offers the append again.
    ABANDON(p, err);
    st.LIST_COUNT = count;
    st.LIST_STATE = list_state;
    st.FILE_STATE = file_state;
    return;
  }
  app::HEA(p, 20, "Lista e file " + app::UCASE(st.FILE_NAME) + " aggiornati ! Premi un tasto.");
  app::KEY_WAIT(p);
}

app::Step LOAD_FILE(app::Program& p) {
  app::State& st = p.st;
  for (;;) {
    if (st.NO_FILES == 1) return app::Step::RestartFromStart;
    st.SAVE_MODE = 0;
    FILE_NAME_PROMPT(p);
    app::CLE(p, 1, 1, 1);
    if (st.FILE_NAME.empty()) return app::Step::RestartFromStart;
    if (is_browse_answer(st.FILE_NAME)) {
      for (;;) {
        FILE_BROWSER(p);
        if (st.F1_PRESSED != 1) break;
        help::HELP(p.con, 10);
      }
      if (st.NO_FILES == 1 || st.LAST_KEY == console::KeyName::Escape) continue;
    } else {
      st.FILE_NAME += ".ana";
    }
    std::string bytes;
    if (const int err = p.folder.read_file(st.FILE_NAME, bytes, kAnaMaxBytes + 1)) {
      app::ERROR_TRAP(p, err, true);
      st.LAST_ERROR = 0;
      app::CLE(p, 15, 1, 1);
      continue;
    }
    const AnaContent content = parse_ana(bytes, bytes.size() > kAnaMaxBytes);
    if (content.problem != AnaProblem::None) {
      // A file from elsewhere that is not a sound anagram file: the list in memory stays.
      app::CLE(p, 1, 1, 1);
      app::HEA(p, 1, problem_message(content.problem));
      app::KEY_WAIT(p);
      app::CLE(p, 15, 1, 1);
      continue;
    }
    const int n = static_cast<int>(content.lines.size());
    for (int k = 0; k < static_cast<int>(st.ANAGRAM_LIST.size()); ++k) {
      st.ANAGRAM_LIST[static_cast<std::size_t>(k)] =
          k < n ? content.lines[static_cast<std::size_t>(k)] : std::string();
    }
    st.LIST_COUNT = n - 1;
    st.LIST_STATE = st.LIST_COUNT != 0 ? 1 : 0;
    st.FILE_STATE = 1;
    return app::Step::LoadedFileScreen;
  }
}

app::Step LOADED_FILE_SCREEN(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  app::CSC(p, 1);
  s.color(14, 0);
  s.print("E' stato caricato il file ");
  s.color(15, 0);
  s.print_line(app::UCASE(st.FILE_NAME));
  const std::string& phrase = st.ANAGRAM_LIST[0];
  st.PHRASE_LENGTH = phrase::letter_count(phrase);
  s.newline();
  phrase::print_count_line(p, st.PHRASE_LENGTH);
  s.newline();
  s.color(15, 0);
  s.print_line(phrase);
  s.newline();
  s.newline();
  s.color(14, 0);
  st.PHRASE = phrase;
  if (st.LIST_STATE == 0) {
    s.print_line("Non è stato registrato alcun anagramma !"_cp);
  } else {
    s.print(" Il file contiene");
    s.color(15, 0);
    s.print_number(st.LIST_COUNT);
    s.color(14, 0);
    s.print_line("anagrammi");
  }
  st.EDIT_RETURN = 1;
  st.MENU_CHOICE = 1;
  st.MENU_ROW = 12;
  if (st.LIST_COUNT == 0) {
    app::SET_MENU(st, {5, 13, 14});
  } else {
    app::SET_MENU(st, {5, 13, 14, 6, 7});
  }
  if (st.LIST_COUNT == 100) list::CAPACITY_WARNING_C(p);
  app::MENU_SELECT(p);
  if (st.F1_PRESSED == 1) {
    help::HELP(p.con, st.LIST_COUNT == 0 ? 4 : 5);
    return app::Step::LoadedFileScreen;
  }
  switch (st.MENU_CHOICE) {
    case 1:
      return app::Step::WorkbenchEntry;
    case 2:
      return app::Step::RestartFromStart;
    case 3:
      return app::Step::PhraseEditor;
    case 4:
      return app::Step::ViewerFromLoadedFile;
    default:
      return app::Step::ExportFromLoadedFile;
  }
}

}  // namespace files
