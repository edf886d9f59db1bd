// One contract for every screen: a key comes to an outcome, and one runner answers it. The runner
// owns the frame's note on row 25, the help page with the whole screen drawn again after it, and
// the beep; a dialog inside a screen is the runner called again.
#pragma once

#include <functional>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/frame.h"
#include "console/keys.h"
#include "help/help.h"
#include "session/program.h"

namespace session {

// What the runner does with a key's outcome.
enum class Answer {
  Stay,     // nothing to draw
  Redraw,   // the screen's state changed: its redraw
  Beep,     // a key with nothing to do here
  Note,     // a note on row 25 in place of the title bar, until the next key
  Invalid,  // the invalid-key note
  Help,     // the help page, then the whole screen again (or the result, when one is given)
  Done,     // the screen ends with its result
};

template <class R>
struct Outcome {
  Answer answer = Answer::Stay;
  help::HelpPage page{};    // Help
  std::string note;         // Note
  std::optional<R> result;  // Done; with Help, the screen ends with it once the page is shown

  Outcome(Answer a = Answer::Stay) : answer(a) {}  // NOLINT(google-explicit-constructor)
  static Outcome help(help::HelpPage page) {
    Outcome o(Answer::Help);
    o.page = page;
    return o;
  }
  // The help page, then the screen ends: a part of a screen (a menu) whose owner draws it again.
  static Outcome help_then(help::HelpPage page, R result) {
    Outcome o = help(page);
    o.result = std::move(result);
    return o;
  }
  static Outcome done(R result) {
    Outcome o(Answer::Done);
    o.result = std::move(result);
    return o;
  }
  static Outcome with_note(std::string text) {
    Outcome o(Answer::Note);
    o.note = std::move(text);
    return o;
  }
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend bool operator==(const Outcome& o, Answer a) { return o.answer == a; }
};

// Which keys a row of a key table answers: one key, or every character key (letters are the
// screen's to tell from the rest).
struct KeyMatch {
  enum class Kind { None, One, Characters };
  Kind kind = Kind::None;
  console::Key key;

  constexpr KeyMatch() = default;
  constexpr KeyMatch(console::KeyName n) : kind(Kind::One), key(n) {}  // NOLINT(google-explicit-constructor)
  constexpr KeyMatch(console::Key k) : kind(Kind::One), key(k) {}      // NOLINT(google-explicit-constructor)
  static constexpr KeyMatch characters() {
    KeyMatch m(console::KeyName::Character);
    m.kind = Kind::Characters;
    return m;
  }
  constexpr bool matches(console::Key k) const {
    switch (kind) {
      case Kind::None: return false;
      case Kind::One: return k == key;
      case Kind::Characters: return k.is_character();
    }
    return false;
  }
};
inline constexpr KeyMatch kCharacters = KeyMatch::characters();

// Where a row's label shows on its screen: nowhere but the help page, or on a line of the
// screen's key hints (the first, second or third).
// The workbench shows its rows in its key box, and the two pages it opens beside the box.
enum class Shown { HelpOnly, Line1, Line2, Line3, Box, Beside };

// One row of a screen's keys: the keys it answers, how the screen names them and says what they
// do, where it says so, and what they do. Dispatch and the key hints read the same rows.
template <class State, class R>
struct KeyRow {
  std::array<KeyMatch, 4> keys;  // the unused ones at the end match nothing
  std::string_view label;  // "[INVIO]", as the screen's hints name the keys; code page 437
  std::string_view what;   // "inserisci la parola nell'anagramma"; empty when a later row says it
  Shown shown = Shown::HelpOnly;
  Outcome<R> (*action)(State&, console::Key);
};

// The first row that answers the key, if any.
template <class State, class R>
const KeyRow<State, R>* row_for(std::span<const KeyRow<State, R>> table, console::Key key) {
  for (const KeyRow<State, R>& row : table) {
    for (const KeyMatch& m : row.keys) {
      if (m.matches(key)) return &row;
    }
  }
  return nullptr;
}

// The key's outcome by the table; a key no row answers comes to otherwise.
template <class State, class R>
Outcome<R> dispatch(std::span<const KeyRow<State, R>> table, State& state, console::Key key,
                    Outcome<R> otherwise = Answer::Stay) {
  const KeyRow<State, R>* row = row_for(table, key);
  return row != nullptr ? row->action(state, key) : otherwise;
}

// One line of a screen's key hints: its rows' labels and texts in table order, "  -  " between
// two, a label without text followed by the next label after one blank.
template <class State, class R>
std::string hint_line(std::span<const KeyRow<State, R>> table, Shown line) {
  std::string out;
  bool joined = false;  // the row before has no text of its own
  for (const KeyRow<State, R>& row : table) {
    if (row.shown != line) continue;
    if (!out.empty()) out += joined ? " " : "  -  ";
    out += row.label;
    if (!row.what.empty()) {
      out += ' ';
      out += row.what;
    }
    joined = row.what.empty();
  }
  return out;
}

// A screen for the runner: its drawing, its keys, and where its notes are blanked.
template <class R>
struct ScreenParts {
  std::function<void()> draw{};    // the whole screen: on opening, and after a help page
  std::function<void()> redraw{};  // after Redraw; the whole screen when not given
  std::function<Outcome<R>(console::Key)> on_key{};
  frame::RowWidth width = frame::RowWidth::Full;  // of the note on row 25
  const frame::RowWidth* width_from = nullptr;    // in place of width, where it can change
  // Before each key wait (where the cursor goes).
  std::function<void()> before_key{};
  // The key wait, where the screen waits in a way of its own (for a time, watching the folder);
  // nothing when it ended without a key. The console's key wait when not given.
  std::function<std::optional<console::Key>()> next_key{};
  bool draw_on_open = true;  // false: the screen is on view already
};

template <class R>
class ScreenRunner {
 public:
  ScreenRunner(Program& p, ScreenParts<R> parts) : p_(p), parts_(std::move(parts)) {}

  // Answers one outcome; the result when it ends the screen.
  std::optional<R> answer(Outcome<R> o) {
    switch (o.answer) {
      case Answer::Stay: break;
      case Answer::Redraw:
        if (parts_.redraw) {
          parts_.redraw();
        } else if (parts_.draw) {
          parts_.draw();
        }
        break;
      case Answer::Beep: p_.con.beep(); break;
      case Answer::Note:
        frame::show_bottom_note(p_.con, p_.session.frame, o.note, width());
        break;
      case Answer::Invalid:
        frame::show_invalid_key(p_.con, p_.session.frame, width());
        break;
      case Answer::Help:
        help::show_help(p_.con, o.page);
        if (o.result) return std::move(o.result);
        if (parts_.draw) parts_.draw();
        break;
      case Answer::Done: return std::move(o.result);
    }
    return std::nullopt;
  }

  // A key read: the note on row 25 goes, then the key is answered.
  std::optional<R> answer_key(console::Key key) {
    frame::take_note_away(p_.con, p_.session.frame);
    return answer(parts_.on_key(key));
  }

  // The screen drawn, then one key after another until one ends it.
  R run() {
    if (parts_.draw_on_open && parts_.draw) parts_.draw();
    for (;;) {
      if (parts_.before_key) parts_.before_key();
      const std::optional<console::Key> key = parts_.next_key ? parts_.next_key() : p_.con.wait_key();
      if (!key) continue;
      if (std::optional<R> done = answer_key(*key)) return std::move(*done);
    }
  }

 private:
  frame::RowWidth width() const { return parts_.width_from ? *parts_.width_from : parts_.width; }

  Program& p_;
  ScreenParts<R> parts_;
};

template <class R>
R run_screen(Program& p, ScreenParts<R> parts) {
  return ScreenRunner<R>(p, std::move(parts)).run();
}

// The smallest screen: whatever is on view, until one key, which it returns.
inline console::Key any_key(Program& p) {
  return run_screen<console::Key>(
      p, {.on_key = [](console::Key k) { return Outcome<console::Key>::done(k); }, .draw_on_open = false});
}

// A screen on view that waits for one of its keys: ENTER (true) or ESC (false); F1 shows the
// help page when one is given, and the screen drawn again.
bool confirm(Program& p, const std::function<void()>& draw, std::optional<help::HelpPage> help,
             frame::RowWidth width = frame::RowWidth::Full);

}  // namespace session
