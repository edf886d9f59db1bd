// The Windows key table: virtual keys, control-key states and typed characters to the program's
// keys, the same keys the terminal's decoder gives for the same presses.
#include <gtest/gtest.h>

#include <string>

#include "console/kit/debug_log.h"
#include "support/accent_table.h"
#include "support/key_table.h"
#include "winconsole/windows_keys.h"

using namespace console;
using namespace winconsole;
namespace ck = winconsole::control_key;

namespace {

// Wraps an expected Key as a result of kind Key. The tables pass a KeyName or a Key built from a
// byte or scan code, and either converts to the parameter.
WindowsKey key(Key k) { return {WindowsKey::Kind::Key, k}; }
// The default-constructed result is what an event without a key must equal, so each row expecting
// kIgnored also fixes what that default is.
const WindowsKey kIgnored{};
const WindowsKey kInterrupt{WindowsKey::Kind::Interrupt, {}};

// Builds a key-down event; the leading true is what the release test below sets to false. A ch of
// 0 means the press types no character, as with arrows and function keys, and a control of 0 means
// no modifier or lock is on.
WindowsKeyEvent press(std::uint16_t virtual_key, char16_t ch = 0, std::uint32_t control = 0) {
  return {true, virtual_key, ch, control};
}

}  // namespace

// Checks translate_key_event on hand-written events, including ones the shared key table cannot
// express: right CTRL, ALTGR, NUM LOCK and half of a surrogate pair.
TEST(WindowsKeys, EveryKeyOfTheProgram) {
  struct Case {
    const char* what;
    WindowsKeyEvent event;
    WindowsKey expect;
  };
  // Rows come in contrasting pairs, so one changed field explains a changed result. ALTGR arrives
  // as right ALT with left CTRL: that pair typing @ must give the byte '@', while left ALT alone
  // with a gives scan code 0x1E. Virtual key 0 with a character shows that the character alone is
  // judged. CTRL+J and CTRL+ENTER share the line feed and must give the same key, as CTRL+H and
  // BACKSPACE share '\b'.
  const Case cases[] = {
      {"ENTER", press(vk::kReturn, u'\r'), key(KeyName::Enter)},
      {"keypad ENTER", press(vk::kReturn, u'\r', ck::kEnhanced), key(KeyName::Enter)},
      {"CTRL+ENTER", press(vk::kReturn, u'\n', ck::kLeftCtrl), key(KeyName::CtrlEnter)},
      {"CTRL+ENTER, right CTRL", press(vk::kReturn, u'\n', ck::kRightCtrl), key(KeyName::CtrlEnter)},
      {"CTRL+J", press('J', u'\n', ck::kLeftCtrl), key(KeyName::CtrlEnter)},
      {"ESC", press(vk::kEscape, 0x1B), key(KeyName::Escape)},
      {"BACKSPACE", press(vk::kBack, u'\b'), key(KeyName::Backspace)},
      {"CTRL+H", press('H', u'\b', ck::kLeftCtrl), key(KeyName::Backspace)},
      {"TAB", press(vk::kTab, u'\t'), key(Key::of_byte('\t'))},
      {"SHIFT+TAB", press(vk::kTab, u'\t', ck::kShift), key(Key::of_scan_code(0x0F))},
      {"F1", press(vk::kF1), key(KeyName::F1)},
      {"F2", press(vk::kF1 + 1), key(KeyName::F2)},
      {"F12", press(vk::kF12), key(KeyName::F12)},
      {"SHIFT+F1", press(vk::kF1, 0, ck::kShift), key(Key::of_scan_code('T'))},
      {"UP", press(vk::kUp, 0, ck::kEnhanced), key(KeyName::Up)},
      {"DOWN", press(vk::kDown, 0, ck::kEnhanced), key(KeyName::Down)},
      {"LEFT", press(vk::kLeft, 0, ck::kEnhanced), key(KeyName::Left)},
      {"RIGHT", press(vk::kRight, 0, ck::kEnhanced), key(KeyName::Right)},
      {"SHIFT+RIGHT is RIGHT", press(vk::kRight, 0, ck::kShift), key(KeyName::Right)},
      {"CTRL+LEFT", press(vk::kLeft, 0, ck::kLeftCtrl | ck::kEnhanced), key(KeyName::CtrlLeft)},
      {"CTRL+RIGHT", press(vk::kRight, 0, ck::kRightCtrl | ck::kEnhanced), key(KeyName::CtrlRight)},
      {"CTRL+UP, no use", press(vk::kUp, 0, ck::kLeftCtrl), key(Key::of_scan_code(0x8D))},
      {"ALT+DOWN", press(vk::kDown, 0, ck::kLeftAlt), key(Key::of_scan_code(0xA0))},
      {"INS", press(vk::kInsert), key(KeyName::Insert)},
      {"DEL", press(vk::kDelete), key(KeyName::Delete)},
      {"HOME", press(vk::kHome), key(KeyName::Home)},
      {"END", press(vk::kEnd), key(KeyName::End)},
      {"PAGE UP", press(vk::kPrior), key(KeyName::PageUp)},
      {"PAGE DOWN", press(vk::kNext), key(KeyName::PageDown)},
      {"keypad 8, NUM LOCK off", press(vk::kUp), key(KeyName::Up)},
      {"keypad 8, NUM LOCK on", press(vk::kNumpad0 + 8, u'8', ck::kNumLock), key(Key::of_byte('8'))},
      {"a letter", press('A', u'a'), key(Key::of_byte('a'))},
      {"a capital", press('A', u'A', ck::kShift), key(Key::of_byte('A'))},
      {"a blank", press(' ', u' '), key(Key::of_byte(' '))},
      {"è, Italian keyboard", press(0xBA, u'è'), key(Key::of_byte('\x8A'))},
      {"à", press(0xDE, u'à'), key(Key::of_byte('\x85'))},
      {"£ through code page 437", press('3', u'£', ck::kShift), key(Key::of_byte('\x9C'))},
      {"@ with ALTGR", press(0xC0, u'@', ck::kRightAlt | ck::kLeftCtrl), key(Key::of_byte('@'))},
      {"# with ALTGR", press(0xDE, u'#', ck::kRightAlt | ck::kLeftCtrl), key(Key::of_byte('#'))},
      {"a character without a code page 437 form", press('E', u'€', ck::kRightAlt | ck::kLeftCtrl), kIgnored},
      {"half of a character beyond the plane", press(0, 0xD83D), kIgnored},
      {"a picture of a control code", press(0, u'☺'), kIgnored},
      {"ALT+A, no use", press('A', u'a', ck::kLeftAlt), key(Key::of_scan_code(0x1E))},
      {"ALT+ENTER, no use", press(vk::kReturn, u'\r', ck::kLeftAlt), key(Key::of_scan_code(0xFF))},
      {"CTRL+C", press('C', 0x03, ck::kLeftCtrl), kInterrupt},
      {"CTRL+BREAK", press(vk::kCancel, 0x03, ck::kLeftCtrl), kInterrupt},
      {"CTRL+Z, a control code", press('Z', 0x1A, ck::kLeftCtrl), key(Key::of_byte('\x1A'))},
      {"CTRL alone", press(vk::kControl, 0, ck::kLeftCtrl), kIgnored},
      {"SHIFT alone", press(vk::kShift, 0, ck::kShift), kIgnored},
      {"CTRL+2 types nothing", press('2', 0, ck::kLeftCtrl), kIgnored},
  };
  // EXPECT_EQ does not stop the loop, so one run reports each failing row, named by its trace.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowsKey got = translate_key_event(c.event);
    // The names are added for reading a failure. For kIgnored and kInterrupt the expected key is
    // just an empty one, so there the kind is what matters.
    EXPECT_EQ(got, c.expect) << "got " << key_name(got.key) << ", want " << key_name(c.expect.key);
  }
}

// A release normally gives nothing even when it carries a character, or each letter would be typed
// twice. The exception is the ALT key's release with a nonzero character; with 0 it is ignored
// too.
TEST(WindowsKeys, ReleasesAreNoKeysButTheCharacterOfAltAndTheKeypad) {
  EXPECT_EQ(translate_key_event({false, 'A', u'a', 0}), kIgnored);
  EXPECT_EQ(translate_key_event({false, vk::kReturn, u'\r', 0}), kIgnored);
  EXPECT_EQ(translate_key_event({false, vk::kMenu, 0, 0}), kIgnored);
  // ALT+0232: the keypad's digits come as keys of no use while ALT is held, and è with its release.
  EXPECT_EQ(translate_key_event({false, vk::kMenu, u'è', 0}), key(Key::of_byte('\x8A')));
}

namespace {

using testing_support::PcKey;
using testing_support::TypedKey;

// The key event Windows' console reports for a press, on an Italian keyboard (è, à and ù have
// keys of their own).
WindowsKeyEvent windows_event(const TypedKey& t) {
  // CTRL and ALT are always reported as the left-hand ones, so a row with both set is not the
  // right ALT with left CTRL that stands for ALTGR in the table above.
  const std::uint32_t control =
      (t.shift ? ck::kShift : 0u) | (t.ctrl ? ck::kLeftCtrl : 0u) | (t.alt ? ck::kLeftAlt : 0u);
  // Keys with a fixed virtual key return from here; only Typing goes on to the code below. The
  // arrows and the editing keys carry kEnhanced, as Windows marks the keys apart from the keypad.
  switch (t.key) {
    case PcKey::Up: return press(vk::kUp, 0, control | ck::kEnhanced);
    case PcKey::Down: return press(vk::kDown, 0, control | ck::kEnhanced);
    case PcKey::Left: return press(vk::kLeft, 0, control | ck::kEnhanced);
    case PcKey::Right: return press(vk::kRight, 0, control | ck::kEnhanced);
    case PcKey::Home: return press(vk::kHome, 0, control | ck::kEnhanced);
    case PcKey::End: return press(vk::kEnd, 0, control | ck::kEnhanced);
    case PcKey::Insert: return press(vk::kInsert, 0, control | ck::kEnhanced);
    case PcKey::Delete: return press(vk::kDelete, 0, control | ck::kEnhanced);
    case PcKey::PageUp: return press(vk::kPrior, 0, control | ck::kEnhanced);
    case PcKey::PageDown: return press(vk::kNext, 0, control | ck::kEnhanced);
    case PcKey::F1: return press(vk::kF1, 0, control);
    // Function keys have consecutive virtual keys, so F2 is kF1 + 1 and F4 is kF1 + 3.
    case PcKey::F2: return press(vk::kF1 + 1, 0, control);
    case PcKey::F3: return press(vk::kF1 + 2, 0, control);
    case PcKey::F4: return press(vk::kF1 + 3, 0, control);
    case PcKey::Escape: return press(vk::kEscape, 0x1B, control);
    // Windows types a line feed for CTRL+ENTER and a carriage return for ENTER, so the character
    // has to change along with the control bits.
    case PcKey::Enter: return press(vk::kReturn, t.ctrl ? u'\n' : u'\r', control);
    case PcKey::Backspace: return press(vk::kBack, u'\b', control);
    case PcKey::Tab: return press(vk::kTab, u'\t', control);
    case PcKey::Typing: break;
  }
  const char32_t c = testing_support::code_point(t.ch);
  // Stays 0 for a character none of the branches below names, such as é; its result then has to
  // come from the typed character.
  std::uint16_t virtual_key = 0;
  // Letter keys are numbered by their capitals: 'e' (0x65) gives 0x65 - 0x61 + 0x41 = 0x45, or
  // 'E'. Capitals and digits already equal their virtual keys and pass through the next branch
  // unchanged.
  if (c >= 'a' && c <= 'z') virtual_key = static_cast<std::uint16_t>(c - 'a' + 'A');
  else if (c < 0x80) virtual_key = static_cast<std::uint16_t>(c);
  else if (c == U'\u00e8') virtual_key = 0xBA;
  else if (c == U'\u00e0') virtual_key = 0xDE;
  else if (c == U'\u00f9') virtual_key = 0xBF;
  // CTRL with a letter types its control code.
  const char16_t typed = t.ctrl ? static_cast<char16_t>(c & 0x1F) : static_cast<char16_t>(c);
  // For CTRL with c, 0x63 & 0x1F is 0x03, the character of the CTRL+C row above. SHIFT and ALT
  // only set their bits: the character stays as the table gives it.
  return press(virtual_key, typed, control);
}

}  // namespace

// Runs the shared key table through Windows events, so a row added there is checked here too and
// needs a case in windows_event if it names a new PcKey.
TEST(WindowsKeys, EveryPressOfTheKeyTableGivesItsKey) {
  for (const TypedKey& t : testing_support::kKeyTable) {
    SCOPED_TRACE(t.what);
    const WindowsKey got = translate_key_event(windows_event(t));
    // The table states its results in the form gives_key returns, so each kind is brought to that
    // form first. An interrupt matches only a row that ends the program, and an ignored press
    // fails whatever the row wants.
    switch (got.kind) {
      case WindowsKey::Kind::Key: EXPECT_EQ(testing_support::gives_key(got.key), t.gives); break;
      case WindowsKey::Kind::Interrupt: EXPECT_EQ(testing_support::kEndsTheProgram, t.gives); break;
      case WindowsKey::Kind::Ignored: ADD_FAILURE() << "no key, want " << t.gives; break;
    }
  }
}

TEST(WindowsKeys, AccentedLettersComeToThePhraseAsPlainLetters) {
  for (const testing_support::AccentedLetter& a : testing_support::kAccentedLetters) {
    const WindowsKey got = translate_key_event(windows_event(testing_support::press_of(a)));
    // At most one key comes from a press here. If the press is ignored or interrupts, the list
    // stays empty and is still handed to expect_plain_in_phrase, so a lost letter is not skipped
    // silently.
    std::vector<testing_support::PressResult> keys;
    if (got.kind == WindowsKey::Kind::Key) keys.push_back(testing_support::gives_key(got.key));
    testing_support::expect_plain_in_phrase(a, keys);
  }
}
