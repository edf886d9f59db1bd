// The page's keys: the browser's key events turned into the program's keys through the PC's scan
// codes, the same keys the other backends give for the same presses.
#pragma once

#include <string_view>

#include "console/keys.h"

namespace web {

// A key press as the browser reports it (a KeyboardEvent): its key value ("a", "è", "ArrowUp",
// "F1", "Enter", "Dead", ...) and the modifiers held. AltGraph is the key that types a second
// character on European keyboards; the browser may report it with CTRL and ALT held as well.
struct WebKeyEvent {
  std::string_view key;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;
  bool meta = false;
};

// What one key press means to the program, and whether the browser must leave it alone.
struct WebKeyPress {
  enum class Kind {
    Ignored,    // a key the program has no use for, or one that only modifies another
    Key,        // key holds the program's key
    Interrupt,  // CTRL+C: the program ends at once
  };
  Kind kind = Kind::Ignored;
  console::Key key;
  // The browser's own use of the key is prevented: a key the program acts on (F1, F2, F3, CTRL+ENTER,
  // the arrows that would scroll the page, letters that would search it, ...). Keys it only answers
  // as unknown (F5, F11, CTRL+R, ...) keep their use in the browser.
  bool keep_from_page = false;
  friend bool operator==(const WebKeyPress&, const WebKeyPress&) = default;
};

WebKeyPress translate_web_key(const WebKeyEvent& event);

}  // namespace web
