// The page's key table: the browser's key values and modifiers to the program's keys, and which
// presses the browser must leave alone.
#include "web/web_keys.h"

#include <gtest/gtest.h>

#include "support/accent_table.h"
#include "support/key_table.h"

using console::Key;
using console::KeyName;
using web::WebKeyEvent;
using web::WebKeyPress;

namespace {

// One bit for each modifier, so that a row can join them with |: CTRL, ALT and ALTGR together are
// 2 + 4 + 8 = 14.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8, kMeta = 16;

// The fields are filled by position: key, shift, ctrl, alt, ALTGR, meta. Two flags changed round
// would still compile and would test the wrong press.
WebKeyEvent event(const char* key, int mods) {
  return {key,
          (mods & kShift) != 0,
          (mods & kCtrl) != 0,
          (mods & kAlt) != 0,
          (mods & kAltGraph) != 0,
          (mods & kMeta) != 0};
}

// The last field is keep_from_page: true means that the program takes the press and the browser
// must not act on it too.
WebKeyPress kept(Key k) {
  return {WebKeyPress::Kind::Key, k, true};
}
// The program gets the key, but the browser still does its own work with it, such as reloading on
// F5.
WebKeyPress browsers(Key k) {
  return {WebKeyPress::Kind::Key, k, false};
}
// A default WebKeyPress. The rows compare the whole value, so an ignored press must not carry a
// key along.
constexpr WebKeyPress kIgnored{};
// Carries no key, since it ends the program, but is still kept from the page.
constexpr WebKeyPress kInterrupt{WebKeyPress::Kind::Interrupt, {}, true};
// Takes an unsigned char so that codes above 0x7F, such as 0x8A for è in code page 437, can be
// written plainly; the cast makes them the char that Key holds.
Key ch(unsigned char b) {
  return Key{KeyName::Character, static_cast<char>(b)};
}

struct Case {
  const char* what;
  const char* key;
  int mods;
  WebKeyPress expected;
};

// CTRL with a letter gives the letter's place in the alphabet: A is 1, R is 18. H, J, M and [ are
// exceptions, as their codes 8, 10, 13 and 27 belong to named keys, and C interrupts. In the ALTGR
// row CTRL and ALT are set as well, so ALTGR has to be looked at before them; taken as CTRL+@, the
// press would be ignored.
const Case kCases[] = {
    {"letter", "a", 0, kept(ch('a'))},
    {"shifted letter", "A", kShift, kept(ch('A'))},
    {"space: kept from scrolling the page", " ", 0, kept(ch(' '))},
    {"accented letter of an Italian keyboard", "\u00e8", 0, kept(ch(0x8A))},
    {"a character code page 437 lacks", "\u20ac", 0, kIgnored},
    {"the picture of a control code", "\u25d8", 0, kIgnored},
    {"ALTGR types its character, though CTRL and ALT come with it", "@", kCtrl | kAlt | kAltGraph,
     kept(ch('@'))},
    {"ENTER (the keypad's too)", "Enter", 0, kept(KeyName::Enter)},
    {"CTRL+ENTER", "Enter", kCtrl, kept(KeyName::CtrlEnter)},
    {"ALT+ENTER", "Enter", kAlt, kIgnored},
    {"ESC", "Escape", 0, kept(KeyName::Escape)},
    {"BACKSPACE", "Backspace", 0, kept(KeyName::Backspace)},
    {"TAB", "Tab", 0, kept(ch('\t'))},
    {"SHIFT+TAB", "Tab", kShift, kept(Key::of_scan_code(0x0F))},
    {"CTRL+J is CTRL+ENTER", "j", kCtrl, kept(KeyName::CtrlEnter)},
    {"CTRL+H is BACKSPACE", "h", kCtrl, kept(KeyName::Backspace)},
    {"CTRL+M is ENTER", "m", kCtrl, kept(KeyName::Enter)},
    {"CTRL+[ is ESC", "[", kCtrl, kept(KeyName::Escape)},
    {"CTRL+C ends the program", "c", kCtrl, kInterrupt},
    {"CTRL+SHIFT+C too", "C", kCtrl | kShift, kInterrupt},
    {"CTRL+BREAK too", "Cancel", kCtrl, kInterrupt},
    {"CTRL+A: its control code, the browser's shortcut kept", "a", kCtrl, browsers(ch(1))},
    {"CTRL+R: reloads, and the program sees its control code", "r", kCtrl, browsers(ch(18))},
    {"CTRL+digit: the browser's", "1", kCtrl, kIgnored},
    {"CTRL+@ is no key", "@", kCtrl | kShift, kIgnored},
    {"UP", "ArrowUp", 0, kept(KeyName::Up)},
    {"DOWN", "ArrowDown", 0, kept(KeyName::Down)},
    {"LEFT", "ArrowLeft", 0, kept(KeyName::Left)},
    {"RIGHT", "ArrowRight", 0, kept(KeyName::Right)},
    {"SHIFT+LEFT is LEFT", "ArrowLeft", kShift, kept(KeyName::Left)},
    {"CTRL+LEFT", "ArrowLeft", kCtrl, kept(KeyName::CtrlLeft)},
    {"CTRL+RIGHT", "ArrowRight", kCtrl, kept(KeyName::CtrlRight)},
    {"CTRL+UP: a key of its own", "ArrowUp", kCtrl, kept(Key::of_scan_code(0x8D))},
    {"ALT+LEFT: the program's, not the browser's Back", "ArrowLeft", kAlt, kept(Key::of_scan_code(0x9B))},
    {"HOME", "Home", 0, kept(KeyName::Home)},
    {"END", "End", 0, kept(KeyName::End)},
    {"INS", "Insert", 0, kept(KeyName::Insert)},
    {"DEL", "Delete", 0, kept(KeyName::Delete)},
    {"PAGE UP", "PageUp", 0, kept(KeyName::PageUp)},
    {"PAGE DOWN", "PageDown", 0, kept(KeyName::PageDown)},
    {"F1: help, not the browser's", "F1", 0, kept(KeyName::F1)},
    {"F2: word hints", "F2", 0, kept(KeyName::F2)},
    {"F3: not the browser's search", "F3", 0, kept(KeyName::F3)},
    {"SHIFT+F3", "F3", kShift, kept(Key::of_scan_code('V'))},
    {"CTRL+F2", "F2", kCtrl, kept(Key::of_scan_code('_'))},
    {"F5 reloads the page", "F5", 0, browsers(KeyName::F5)},
    {"F12 opens the browser's tools", "F12", 0, browsers(KeyName::F12)},
    {"ALT+letter: the PC's ALT code", "x", kAlt, kept(Key::of_scan_code(0x2D))},
    {"the system's key makes a shortcut of the system's", "c", kMeta, kIgnored},
    {"a dead key waits for the next", "Dead", 0, kIgnored},
    {"a modifier alone", "Shift", kShift, kIgnored},
    {"CAPS LOCK", "CapsLock", 0, kIgnored},
    {"a key the browser cannot name", "Unidentified", 0, kIgnored},
    {"F13", "F13", 0, kIgnored},
};

}  // namespace

// Compares kind, key and keep_from_page at once, so a right key that is wrongly left to the
// browser, or wrongly taken from it, fails too.
TEST(WebKeys, EveryPressGivesTheKeyTheOtherBackendsGive) {
  for (const Case& c : kCases) {
    EXPECT_EQ(web::translate_web_key(event(c.key, c.mods)), c.expected) << c.what;
  }
}

namespace {

using testing_support::PcKey;
using testing_support::TypedKey;

// The key value the browser reports for a press (KeyboardEvent.key).
const char* web_key_value(const TypedKey& t) {
  // Without a default, a compiler that checks switches over enums can point out a new PcKey that
  // has no browser name here.
  switch (t.key) {
    case PcKey::Up: return "ArrowUp";
    case PcKey::Down: return "ArrowDown";
    case PcKey::Left: return "ArrowLeft";
    case PcKey::Right: return "ArrowRight";
    case PcKey::Home: return "Home";
    case PcKey::End: return "End";
    case PcKey::Insert: return "Insert";
    case PcKey::Delete: return "Delete";
    case PcKey::PageUp: return "PageUp";
    case PcKey::PageDown: return "PageDown";
    case PcKey::F1: return "F1";
    case PcKey::F2: return "F2";
    case PcKey::F3: return "F3";
    case PcKey::F4: return "F4";
    case PcKey::Escape: return "Escape";
    case PcKey::Enter: return "Enter";
    case PcKey::Backspace: return "Backspace";
    case PcKey::Tab: return "Tab";
    // A typing key has no name of its own: the browser reports the character it gives, which the
    // row holds in ch.
    case PcKey::Typing: break;
  }
  return t.ch;
}

}  // namespace

TEST(WebKeys, EveryPressOfTheKeyTableGivesItsKey) {
  for (const TypedKey& t : testing_support::kKeyTable) {
    SCOPED_TRACE(t.what);
    // ALTGR and meta stay false, as this test passes on just shift, CTRL and ALT from the shared
    // table; the presses with the other two are in kCases.
    const WebKeyPress got = web::translate_web_key({web_key_value(t), t.shift, t.ctrl, t.alt, false, false});
    switch (got.kind) {
      case WebKeyPress::Kind::Key: EXPECT_EQ(testing_support::gives_key(got.key), t.gives); break;
      // An interrupt has no key to describe, so the row itself must say that the press ends the
      // program.
      case WebKeyPress::Kind::Interrupt: EXPECT_EQ(testing_support::kEndsTheProgram, t.gives); break;
      // No row of the shared table may be ignored: each expects a key or the end of the program.
      case WebKeyPress::Kind::Ignored: ADD_FAILURE() << "no key, want " << t.gives; break;
    }
  }
}

TEST(WebKeys, AccentedLettersComeToThePhraseAsPlainLetters) {
  for (const testing_support::AccentedLetter& a : testing_support::kAccentedLetters) {
    // A capital goes in with shift held, the way it would be typed; the other modifiers are off.
    const WebKeyPress got = web::translate_web_key({a.typed, a.capital, false, false, false, false});
    // Stays empty when the press gives no key, and the check at the end is made all the same, so a
    // letter that is dropped is judged there and not passed over.
    std::vector<testing_support::PressResult> keys;
    if (got.kind == WebKeyPress::Kind::Key) {
      // Without this the key could be right while the browser acted on the same press.
      EXPECT_TRUE(got.keep_from_page) << a.typed << ": the page would also take it";
      keys.push_back(testing_support::gives_key(got.key));
    }
    testing_support::expect_plain_in_phrase(a, keys);
  }
}
