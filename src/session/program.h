// The program context handed to every screen, and the steps between the screens with what each
// carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "session/session.h"
#include "console/console.h"
#include "frame/frame.h"
#include "anagram_list/anagram_list.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"
#include "words/dictionary.h"

namespace session {

// The anagram the workbench finished, complete or broken off, as the completion screen shows it
// and the list takes it.
struct Completion {
  bool partial = false;
  anagram_list::PartialHalves halves;  // a complete anagram is all in halves.anagram
  std::string entry() const { return partial ? anagram_list::partial_entry(halves) : halves.anagram; }
  friend bool operator==(const Completion&, const Completion&) = default;
};

// The screens the dispatcher runs, each with what it needs from the screen before. Each returns
// the next step, so going round the menus never grows the stack.
namespace step {

struct Exit {  // the run is over
  friend bool operator==(Exit, Exit) = default;
};
struct Startup {  // start-up from its first step
  friend bool operator==(Startup, Startup) = default;
};
struct ProgramRestart {  // a blank console and a fresh session, then start-up
  friend bool operator==(ProgramRestart, ProgramRestart) = default;
};
struct RestartFromStart {  // the start screen and its menu, with an empty list
  friend bool operator==(RestartFromStart, RestartFromStart) = default;
};
struct PhraseEntry {  // a new phrase typed in
  friend bool operator==(PhraseEntry, PhraseEntry) = default;
};
// The phrase below whatever is shown, with its menu. A partial entry picked in the viewer on a
// full list waits here, through the drop of the list, for the workbench on the same phrase.
struct PhraseScreen {
  std::optional<anagram_list::PartialHalves> resume;
  friend bool operator==(const PhraseScreen&, const PhraseScreen&) = default;
};

enum class WorkbenchOrigin {
  Menu,   // a menu's entry: a full list is dropped instead
  Again,  // ENTER on the workbench itself, on the same phrase with its file kept
};
// The workbench on the phrase: a fresh anagram, or the partial entry picked in the viewer.
struct Workbench {
  WorkbenchOrigin origin = WorkbenchOrigin::Menu;
  std::optional<anagram_list::PartialHalves> resume;
  friend bool operator==(const Workbench&, const Workbench&) = default;
};
struct CompletionScreen {  // the anagram just finished, with the completion menu
  Completion done;
  friend bool operator==(const CompletionScreen&, const CompletionScreen&) = default;
};
struct LoadFile {  // a file named or browsed, and read
  friend bool operator==(LoadFile, LoadFile) = default;
};
struct LoadedFileScreen {  // the file just loaded, with its menu
  friend bool operator==(LoadedFileScreen, LoadedFileScreen) = default;
};
struct Farewell {  // thanks, and the end of the program
  friend bool operator==(Farewell, Farewell) = default;
};

}  // namespace step

using Step = std::variant<step::Exit, step::Startup, step::ProgramRestart, step::RestartFromStart,
                          step::PhraseEntry, step::PhraseScreen, step::Workbench, step::CompletionScreen,
                          step::LoadFile, step::LoadedFileScreen, step::Farewell>;

namespace step {

template <class T, class V>
struct IsAlternative : std::false_type {};
template <class T, class... Alternatives>
struct IsAlternative<T, std::variant<Alternatives...>>
    : std::bool_constant<(std::is_same_v<T, Alternatives> || ...)> {};

// A step is a given screen with what it carries: `next == step::PhraseScreen{}`.
template <class T>
requires IsAlternative<T, Step>::value bool operator==(const Step& s, const T& screen) {
  const T* held = std::get_if<T>(&s);
  return held != nullptr && *held == screen;
}

}  // namespace step

// Everything a screen may use. There are no globals: a test builds a fresh Program.
struct Program {
  Session& session;
  console::Console& con;
  platform::Folder& folder;
  platform::Clock& clock;
  platform::Random& random;
  words::Dictionary& dictionary;  // kept across restarts: the word list is read once a run
  console::Screen& screen() { return con.screen(); }
};

// "La frase da anagrammare ( n lettere) è:" at the cursor, in its colours, with a line end.
void print_count_line(Program& p, int letters);

}  // namespace session
