// Placeholder until the phrase subsystem lands.
#include "phrase/phrase.h"

namespace phrase {

// Does the two text routines in full, both editing the caller's string in place, while the four
// screen steps ignore the program and restart it.
std::string STRIN(std::string& text) {
  std::erase(text, ' ');
  return text;
}

void COLLAPSE_RUNS(std::string& text, char separator, int& tidy_result) {
  for (std::size_t i = 0; i + 1 < text.size();) {
    if (text[i] == separator && text[i + 1] == separator) {
      // The index stays put after an erase, so longer runs shrink fully: "a---b" becomes "a--b",
      // then "a-b".
      text.erase(i, 1);
      tidy_result = 1;
    } else {
      ++i;
    }
  }
}

app::Step PHRASE_ENTRY(app::Program&) { return app::Step::RestartFromStart; }
app::Step PHRASE_SCREEN(app::Program&) { return app::Step::RestartFromStart; }
app::Step RENORMALISE(app::Program&) { return app::Step::RestartFromStart; }
app::Step PHRASE_EDITOR(app::Program&) { return app::Step::RestartFromStart; }

}  // namespace phrase
