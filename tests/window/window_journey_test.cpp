// The program in a window driven by SDL key events: a phrase typed, letters placed on the workbench,
// the list saved and its file's bytes; the ways the window ends; typed text in code page 437.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <fstream>
#include <sstream>

#include "window_support.h"
#include "frame/prompt.h"

using window::WindowConsole;
using window_test::key;
using window_test::Press;
using window_test::typed;

namespace {

// What to do at a key wait: a key to press now, or nothing when this step is over.
using Step = std::function<std::optional<Press>(const console::Screen&)>;

std::string row(const console::Screen& s, int r) {
  std::string t = console::cp437_to_utf8(s.row_text(r));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string trimmed(std::string t) {
  t.erase(0, t.find_first_not_of(' '));
  return t;
}

// The row holds the text, blanks around it aside.
Step expect_row(int r, std::string text) {
  return [r, text](const console::Screen& s) -> std::optional<Press> {
    EXPECT_EQ(trimmed(row(s, r)), trimmed(text)) << "row " << r;
    return std::nullopt;
  };
}

Step press(Press p) {
  return [p, sent = false](const console::Screen&) mutable -> std::optional<Press> {
    if (sent) return std::nullopt;
    sent = true;
    return p;
  };
}

// Types text, one key per character, as SDL reports a typing key: its press, then its text.
Step type(std::string utf8) {
  return [utf8, at = std::size_t{0}](const console::Screen&) mutable -> std::optional<Press> {
    if (at >= utf8.size()) return std::nullopt;
    std::size_t next = at;
    console::detail::decode_utf8(utf8.data(), utf8.size(), next);
    const Press p = typed(utf8.substr(at, next - at));
    at = next;
    return p;
  };
}

// The highlighted menu entry: red on white, three blanks in front; 0 when there is none.
int highlighted(const console::Screen& s) {
  for (int r = 1; r <= console::kTextRows; ++r) {
    const console::Cell& c = s.at(r, 4);
    if (c.fg == 4 && c.bg == 15 && row(s, r).starts_with("   ")) return r;
  }
  return 0;
}

// Moves the highlight down to the entry and chooses it with ENTER.
Step choose(std::string entry) {
  return [entry, chosen = false](const console::Screen& s) mutable -> std::optional<Press> {
    if (chosen) return std::nullopt;
    int target = 0;
    for (int r = 1; r <= console::kTextRows; ++r) {
      if (row(s, r) == "   " + entry) target = r;
    }
    EXPECT_NE(target, 0) << "no menu entry " << entry;
    if (target == 0 || highlighted(s) == target) {
      chosen = true;
      return key(SDLK_RETURN);
    }
    return key(SDLK_DOWN);
  };
}

// Runs the program in a window in folder through the steps; when they run out, the close button.
// Returns the exit code.
int run_journey(const std::string& folder, std::deque<Step> steps, int* beeps_at_start = nullptr) {
  return window_test::in_window([&](WindowConsole& con) {
    con.set_on_wait([&] {
      if (beeps_at_start != nullptr && *beeps_at_start < 0) *beeps_at_start = con.beeps();
      while (!steps.empty()) {
        if (const std::optional<Press> p = steps.front()(con.screen())) {
          window_test::push(*p);
          return;
        }
        steps.pop_front();
      }
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    return window_test::run_program_in(con, folder);
  });
}

std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(WindowJourney, PhraseTypedLettersPlacedListSavedAndTheFileHoldsThem) {
  RL_NEED_FONT();
  window_test::TempFolder dir;
  int beeps = -1;
  const int code = run_journey(
      dir.path(),
      {
          expect_row(1, "        R O T A L E T T E R I N O  V 1.4"),
          choose("Nuova frase da anagrammare"),
          expect_row(1, "NUOVA FRASE DA ANAGRAMMARE !"),
          type("ciao mondo"),
          expect_row(9, "? ciao mondo"),
          press(key(SDLK_RETURN)),
          choose("Anagramma la frase"),
          expect_row(10, "Tasti in modo INSERT/CANC"),
          type("ciao"),
          expect_row(6, "CIAO"),  // one letter a key: the press and its text are not two keys
          type(" m"),
          expect_row(6, "CIAO_M"),
          press(key(SDLK_ESCAPE)),  // no file tied: the warning about the phrase first
          expect_row(3, "Ricorda che questa frase NON è stata salvata"),
          press(key(SDLK_ESCAPE)),
          expect_row(1, "Anagramma PARZIALE !!"),
          expect_row(6, "CIAO M + ONDO"),
          choose("Crea lista anagrammi"),
          expect_row(20, "Lista aggiornata ! Premi un tasto"),
          press(typed("x")),
          expect_row(9, "La lista contiene  1  anagrammi"),
          choose("Salva la lista in un file"),
          expect_row(1, "SALVA LA FRASE O LA LISTA IN UN FILE"),
          type("prova"),
          press(key(SDLK_RETURN)),
          expect_row(13, "  La lista è salvata in PROVA.ANA. Premi un tasto"),
          press(typed("x")),
          choose("Riparti dall'inizio"),
          choose("Fine programma !!"),
          expect_row(25, "Press any key to continue"),
          press(typed("x")),
      },
      &beeps);
  EXPECT_EQ(code, 0) << "ended by the program, not by the close button";
  EXPECT_GE(beeps, 1) << "the start screen's warning beeps";
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"prova.ana"}) << "no ~tmp left";
  std::ifstream in(dir.path() + "/prova.ana", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "\"CIAO MONDO\"\r\n\"CIAO M + ONDO\"\r\n");
}

TEST(WindowJourney, CloseButtonCtrlCAndSigtermEndAtOnce) {
  RL_NEED_FONT();
  struct Case {
    const char* what;
    Step step;
    int code;
  };
  const Case cases[] = {
      {"the close button", [](const console::Screen&) -> std::optional<Press> { return std::nullopt; }, 130},
      {"CTRL+C", press(key(SDLK_c, KMOD_LCTRL)), 130},
      {"SIGTERM", [](const console::Screen&) -> std::optional<Press> {
         std::raise(SIGTERM);
         return key(SDLK_LSHIFT);  // a key that is no key: the wait goes on until the signal is seen
       }, 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    window_test::TempFolder dir;
    EXPECT_EQ(run_journey(dir.path(), {c.step}), c.code) << c.what;
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{}) << c.what;
  }
}

TEST(WindowJourney, TypedTextArrivesAsCodePage437AndAltDropsIt) {
  RL_NEED_FONT();
  std::string reply;
  window_test::in_window([&](WindowConsole& con) {
    for (const char* t : {"p", "e", "r", "c", "h", "é", "€"}) window_test::push(typed(t));
    window_test::push({SDLK_x, KMOD_LALT, "x"});  // ALT+X: the text that comes with it is no key
    window_test::push(typed("!"));
    window_test::push(key(SDLK_RETURN));
    reply = frame::line_input(con);
    return 0;
  });
  EXPECT_EQ(reply, "perch\x82!");
}
