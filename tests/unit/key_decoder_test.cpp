// The key decoder: every key in the forms terminals send, ESC timing, split and unknown sequences, UTF-8.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/kit/debug_log.h"
#include "support/accent_table.h"
#include "support/key_table.h"
#include "terminal/key_decoder.h"

using terminal::InputEvent;
using terminal::KeyDecoder;
using Ms = KeyDecoder::Millis;
using namespace console;
using namespace terminal;
using namespace std::string_literals;

namespace {

// Events as short strings: a key's name, "INT" for CTRL+C, "STOP" for CTRL+Z, "KITTY n" for the
// flags answer.
std::vector<std::string> drain(KeyDecoder& d) {
  std::vector<std::string> out;
  // Empties the queue, so a later call on the same decoder shows only what has come since.
  while (d.has_event()) {
    InputEvent e = d.next_event();
    switch (e.kind) {
      case InputEvent::Kind::Key: out.push_back(key_name(e.key)); break;
      case InputEvent::Kind::Interrupt: out.push_back("INT"); break;
      case InputEvent::Kind::Suspend: out.push_back("STOP"); break;
      case InputEvent::Kind::KittyFlags: out.push_back("KITTY " + std::to_string(e.value)); break;
      // The first number of a terminal's answer to a device query: ESC [ ? 62 ; 22 c becomes
      // DEVICE 62.
      case InputEvent::Kind::DeviceClass: out.push_back("DEVICE " + std::to_string(e.value)); break;
    }
  }
  return out;
}

// Everything arrives at once, then the terminal stays quiet.
std::vector<std::string> decode(const std::string& bytes, DecoderOptions options = {}) {
  KeyDecoder d(options);
  d.feed(bytes, Ms{0});
  // Far past both waits, so a lone ESC has become the key and an unfinished sequence has been
  // dropped before the events are read.
  d.advance(Ms{10000});
  return drain(d);
}

// Expected names come from the same key_name that drain uses, so the tables do not depend on its
// spelling. Keys without a KeyName are written out as the text it gives, such as 0x00 0x8D.
std::string k(Key key) { return key_name(key); }

struct Case {
  const char* who;
  // A std::string, so that a case can contain a NUL byte.
  std::string bytes;
  std::vector<std::string> keys;
};

void check(const std::vector<Case>& cases) {
  // Each case gets a fresh decoder through decode, so bytes left pending by one cannot change the
  // next.
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.who;
}

}  // namespace

namespace {

using testing_support::PcKey;
using testing_support::PressResult;
using testing_support::TypedKey;

// The bytes xterm sends for a press, in the modes the program turns on: modifyOtherKeys, so that
// CTRL+ENTER comes as CSI 27;5;13 ~; a modifier as xterm's parameter (CSI 1;5 D).
std::string xterm_bytes(const TypedKey& t) {
  // xterm sends this mask plus one: CTRL alone is 4 and goes out as 5, CTRL+SHIFT is 5 and goes
  // out as 6. Without a modifier the parameter is left out altogether.
  const int mods = (t.shift ? 1 : 0) | (t.alt ? 2 : 0) | (t.ctrl ? 4 : 0);
  const std::string param = mods != 0 ? ";" + std::to_string(mods + 1) : "";
  // With a modifier the form is CSI 1;n and the letter, whatever the plain form was. So F1 is ESC
  // O P, but CTRL+F1 is ESC [ 1;5 P.
  const auto letter = [&](char final, const char* plain) { return mods != 0 ? "\x1b[1" + param + final : plain + std::string(1, final); };
  const auto tilde = [&](int number) { return "\x1b[" + std::to_string(number) + param + "~"; };
  switch (t.key) {
    case PcKey::Up: return letter('A', "\x1b[");
    case PcKey::Down: return letter('B', "\x1b[");
    case PcKey::Right: return letter('C', "\x1b[");
    case PcKey::Left: return letter('D', "\x1b[");
    case PcKey::Home: return letter('H', "\x1b[");
    case PcKey::End: return letter('F', "\x1b[");
    case PcKey::Insert: return tilde(2);
    case PcKey::Delete: return tilde(3);
    case PcKey::PageUp: return tilde(5);
    case PcKey::PageDown: return tilde(6);
    case PcKey::F1: return letter('P', "\x1bO");
    case PcKey::F2: return letter('Q', "\x1bO");
    case PcKey::F3: return letter('R', "\x1bO");
    case PcKey::F4: return letter('S', "\x1bO");
    case PcKey::Escape: return "\x1b";
    case PcKey::Enter: return t.ctrl ? "\x1b[27;5;13~" : "\r";
    case PcKey::Backspace: return "\x7f";
    case PcKey::Tab: return t.shift ? "\x1b[Z" : "\t";
    // Leaves the switch: typed characters are turned into bytes below.
    case PcKey::Typing: break;
  }
  // CTRL keeps the low five bits of the character: c is 0x63 and gives 0x03, z is 0x7A and gives
  // 0x1A. Tested before ALT, so with both held only the control byte is sent.
  if (t.ctrl) return std::string(1, static_cast<char>(testing_support::code_point(t.ch) & 0x1F));
  return (t.alt ? "\x1b" : "") + std::string(t.ch);
}

}  // namespace

// What the decoder makes of the bytes xterm sends for a press.
std::vector<PressResult> xterm_press(const TypedKey& t) {
  KeyDecoder d;
  d.feed(xterm_bytes(t), Ms{0});
  d.advance(Ms{10000});  // a lone ESC is the ESC key once its delay has passed
  std::vector<PressResult> got;
  while (d.has_event()) {
    const InputEvent e = d.next_event();
    // A press may give a key or end the program. Any other event, such as a suspend or a
    // terminal's answer, fails the test instead of being skipped.
    if (e.kind == InputEvent::Kind::Key) got.push_back(testing_support::gives_key(e.key));
    else if (e.kind == InputEvent::Kind::Interrupt) got.push_back(testing_support::kEndsTheProgram);
    else ADD_FAILURE() << "an event that is no key";
  }
  return got;
}

TEST(KeyDecoder, EveryPressOfTheKeyTableGivesItsKey) {
  for (const TypedKey& t : testing_support::kKeyTable) {
    SCOPED_TRACE(t.what);
    // Compared as a whole list, so a press that gives nothing, or two keys, fails as well.
    EXPECT_EQ(xterm_press(t), std::vector<PressResult>{t.gives});
  }
}

// "perché" typed in the terminal is PERCHE at the prompt and in the editor, as on the command line.
TEST(KeyDecoder, AccentedLettersComeToThePhraseAsPlainLetters) {
  for (const testing_support::AccentedLetter& a : testing_support::kAccentedLetters) {
    testing_support::expect_plain_in_phrase(a, xterm_press(testing_support::press_of(a)));
  }
}

TEST(KeyDecoder, ArrowsInEveryForm) {
  // The arrows have no separate SHIFT keys: xterm's modifier 2 and rxvt's lower-case letters after
  // ESC [ both give the plain arrow.
  check({
      {"xterm normal cursor mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {k(KeyName::Up), k(KeyName::Down), k(KeyName::Right), k(KeyName::Left)}},
      {"application cursor mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {k(KeyName::Up), k(KeyName::Down), k(KeyName::Right), k(KeyName::Left)}},
      {"xterm SHIFT is still the arrow", "\x1b[1;2A\x1b[1;2D", {k(KeyName::Up), k(KeyName::Left)}},
      {"rxvt SHIFT arrows", "\x1b[a\x1b[d", {k(KeyName::Up), k(KeyName::Left)}},
  });
}

TEST(KeyDecoder, CtrlArrowsInEveryForm) {
  // Modifier 5 is CTRL and 6 is CTRL+SHIFT, whose SHIFT is dropped. Lower-case letters mean CTRL
  // after ESC O but SHIFT after ESC [, so the decoder has to remember which introducer it saw.
  check({
      {"xterm, VTE, kitty, tmux", "\x1b[1;5D\x1b[1;5C", {k(KeyName::CtrlLeft), k(KeyName::CtrlRight)}},
      {"rxvt", "\x1bOd\x1bOc", {k(KeyName::CtrlLeft), k(KeyName::CtrlRight)}},
      {"old xterm SS3 with modifier", "\x1bO5D\x1bO5C", {k(KeyName::CtrlLeft), k(KeyName::CtrlRight)}},
      {"SS3 with 1;5", "\x1bO1;5D", {k(KeyName::CtrlLeft)}},
      {"CTRL+SHIFT counts as CTRL", "\x1b[1;6D", {k(KeyName::CtrlLeft)}},
      {"CTRL+UP is a key of its own", "\x1b[1;5A", {"0x00 0x8D"}},
  });
}

TEST(KeyDecoder, EditingKeysInEveryForm) {
  // HOME is number 1 or 7 and END 4 or 8, depending on the terminal. rxvt puts the modifier in the
  // last byte in place of ~, with $ for SHIFT and ^ for CTRL. SHIFT is dropped, while CTRL gives a
  // code of its own that must not pass for the plain key.
  check({
      {"HOME xterm/VTE", "\x1b[H", {k(KeyName::Home)}},
      {"HOME application mode", "\x1bOH", {k(KeyName::Home)}},
      {"HOME linux/tmux/screen", "\x1b[1~", {k(KeyName::Home)}},
      {"HOME rxvt", "\x1b[7~", {k(KeyName::Home)}},
      {"END xterm/VTE", "\x1b[F", {k(KeyName::End)}},
      {"END application mode", "\x1bOF", {k(KeyName::End)}},
      {"END linux/tmux/screen", "\x1b[4~", {k(KeyName::End)}},
      {"END rxvt", "\x1b[8~", {k(KeyName::End)}},
      {"INS", "\x1b[2~", {k(KeyName::Insert)}},
      {"DEL", "\x1b[3~", {k(KeyName::Delete)}},
      {"PAGE UP", "\x1b[5~", {k(KeyName::PageUp)}},
      {"PAGE DOWN", "\x1b[6~", {k(KeyName::PageDown)}},
      {"SHIFT+DEL rxvt", "\x1b[3$", {k(KeyName::Delete)}},
      {"CTRL+HOME xterm", "\x1b[1;5H", {"0x00 0x77"}},
      {"CTRL+DEL rxvt", "\x1b[3^", {"0x00 0x93"}},
      {"CTRL+PAGE DOWN xterm", "\x1b[6;5~", {"0x00 0x76"}},
  });
}

TEST(KeyDecoder, FunctionKeysInEveryForm) {
  // The Linux console sends a second [ before the letter. That byte would by itself be a valid end
  // of a CSI sequence; taking it as such would leave the A of F1 to be typed as text.
  check({
      {"F1 xterm/VTE/tmux/screen", "\x1bOP", {k(KeyName::F1)}},
      {"F1 rxvt/PuTTY", "\x1b[11~", {k(KeyName::F1)}},
      {"F1 linux console", "\x1b[[A", {k(KeyName::F1)}},
      {"F1 kitty", "\x1b[P", {k(KeyName::F1)}},
      {"F1 xterm with a modifier number of 1", "\x1b[1P", {k(KeyName::F1)}},
      {"SHIFT+F1 is not F1", "\x1b[1;2P", {"0x00 0x54"}},
      {"F2-F4 SS3", "\x1bOQ\x1bOR\x1bOS", {k(KeyName::F2), k(KeyName::F3), k(KeyName::F4)}},
      {"F2-F4 rxvt", "\x1b[12~\x1b[13~\x1b[14~", {k(KeyName::F2), k(KeyName::F3), k(KeyName::F4)}},
      {"F2-F5 linux console", "\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {k(KeyName::F2), k(KeyName::F3), k(KeyName::F4), k(KeyName::F5)}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {k(KeyName::F5), k(KeyName::F6), k(KeyName::F7), k(KeyName::F8), k(KeyName::F9), k(KeyName::F10), k(KeyName::F11), k(KeyName::F12)}},
  });
}

TEST(KeyDecoder, OrdinaryKeysAndControlBytes) {
  // CR and LF are different keys here: CR is ENTER and LF is CTRL+ENTER. A NUL gives no event,
  // since 0 is the first half of the two-part key codes. The literal \"a\\x1a\" is split before b
  // because b would be read as another hex digit.
  check({
      {"ENTER", "\r", {k(KeyName::Enter)}},
      {"CTRL+J is CTRL+ENTER", "\n", {k(KeyName::CtrlEnter)}},
      {"BACKSPACE as DEL", "\x7f", {k(KeyName::Backspace)}},
      {"BACKSPACE as BS", "\b", {k(KeyName::Backspace)}},
      {"letters and digits", "aZ9 ", {"'a'", "'Z'", "'9'", "' '"}},
      {"TAB", "\t", {"0x09"}},
      {"SHIFT+TAB", "\x1b[Z", {"0x00 0x0F"}},
      {"CTRL+SPACE sends 0, never half a key", std::string("\0x", 2), {"'x'"}},
      {"CTRL+C is an interrupt", "a\x03", {"'a'", "INT"}},
      {"CTRL+Z suspends, in its place among the keys", "a\x1a" "b", {"'a'", "STOP", "'b'"}},
  });
}

TEST(KeyDecoder, KeypadInApplicationModeGivesTheKeysItShows) {
  // Digits and operators arrive as letters 0x40 above their ASCII code: p is 0x70 and stands for
  // 0x30, the digit 0. The equals sign, sent as X, does not follow this rule and needs a case of
  // its own.
  check({
      {"ENTER (xterm, VTE, tmux, screen, the Linux console)", "\x1bOM", {k(KeyName::Enter)}},
      {"digits", "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
       {"'0'", "'1'", "'2'", "'3'", "'4'", "'5'", "'6'", "'7'", "'8'", "'9'"}},
      {"operators and the point", "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX",
       {"'*'", "'+'", "','", "'-'", "'.'", "'/'", "'='"}},
      {"SHIFT+ENTER is still ENTER (xterm)", "\x1bO2M", {k(KeyName::Enter)}},
      {"CTRL+ENTER on the keypad (xterm)", "\x1bO5M", {k(KeyName::CtrlEnter)}},
      {"CTRL+ENTER on the keypad (libvterm)", "\x1b[1;5M", {k(KeyName::CtrlEnter)}},
      {"kitty keypad ENTER and CTRL+ENTER", "\x1b[57414u\x1b[57414;5u", {k(KeyName::Enter), k(KeyName::CtrlEnter)}},
      {"DEL on the keypad (VTE)", "\x1bO3~", {k(KeyName::Delete)}},
  });
}

TEST(KeyDecoder, AltWithAKeyIsAKeyWithoutUse) {
  // The PC's ALT scan codes where it had one, 0xFF where it had none.
  check({
      {"ALT+letter as ESC and the letter (xterm, VTE, tmux)", "\x1bx\x1b" "a", {"0x00 0x2D", "0x00 0x1E"}},
      {"ALT+SHIFT+letter is the same key", "\x1bX", {"0x00 0x2D"}},
      {"ALT+digit", "\x1b" "1\x1b" "0", {"0x00 0x78", "0x00 0x81"}},
      {"ALT+punctuation with a code", "\x1b-\x1b,\x1b.\x1b/", {"0x00 0x82", "0x00 0x33", "0x00 0x34", "0x00 0x35"}},
      {"ALT+a sign without a code", "\x1b!", {"0x00 0xFF"}},
      {"ALT+accented letter", "\x1b\xc3\xa8g", {"0x00 0xFF", "'g'"}},
      {"kitty ALT+letter", "\x1b[97;3u", {"0x00 0x1E"}},
      {"xterm modifyOtherKeys ALT+letter", "\x1b[27;3;113~", {"0x00 0x10"}},
      {"ALT with a control byte is ESC, then that key", "\x1b\x7f", {k(KeyName::Escape), k(KeyName::Backspace)}},
  });
}

TEST(KeyDecoder, CtrlZSuspendsInEveryForm) {
  // With extended key reports on, the terminal sends a sequence in place of the byte 0x1A, so the
  // program must recognise all three. 122 is the code of z and 5 stands for CTRL.
  check({
      {"the byte", "\x1a", {"STOP"}},
      {"kitty", "\x1b[122;5u", {"STOP"}},
      {"xterm modifyOtherKeys", "\x1b[27;5;122~", {"STOP"}},
  });
}

TEST(KeyDecoder, MouseReportsAreSwallowedWhole) {
  // The z after each report shows that exactly the right bytes were taken. X10 has no end mark:
  // three values follow the M, a blank among them, and in UTF-8 mode a value may take two bytes.
  // Three numbers before an M are a urxvt report, whereas ESC [ 1;5 M is ENTER on the keypad.
  check({
      {"X10: ESC [ M and three bytes, a blank among them", "\x1b[M !!z", {"'z'"}},
      {"X10 with bytes past 127 (a wide window)", "\x1b[M#\xe0\xa1z", {"'z'"}},
      {"X10 in UTF-8 mode (1005): a value past 95 in two bytes", "\x1b[M \xc2\x80\xc3\x81z", {"'z'"}},
      {"SGR press and release", "\x1b[<0;12;5M\x1b[<0;12;5mz", {"'z'"}},
      {"SGR wheel", "\x1b[<64;1;1Mz", {"'z'"}},
      {"urxvt", "\x1b[32;12;5Mz", {"'z'"}},
      {"X10 cut short is dropped after the sequence wait", "\x1b[M !", {}},
  });
}

TEST(KeyDecoder, CtrlEnterAndOtherKeysReportedWithModifiers) {
  // kitty puts the code first, then the modifier, and ends in u; xterm sends 27, the modifier, the
  // code and ~. Both must lead to what the plain byte gives: 99 with CTRL is an interrupt and 106
  // with CTRL is CTRL+ENTER, like LF. The part after a colon is ignored, and a ? marks an answer,
  // not a key.
  check({
      {"kitty CTRL+ENTER", "\x1b[13;5u", {k(KeyName::CtrlEnter)}},
      {"xterm modifyOtherKeys CTRL+ENTER", "\x1b[27;5;13~", {k(KeyName::CtrlEnter)}},
      {"kitty ESC", "\x1b[27u", {k(KeyName::Escape)}},
      {"kitty ENTER, TAB, BACKSPACE", "\x1b[13u\x1b[9u\x1b[127u", {k(KeyName::Enter), "0x09", k(KeyName::Backspace)}},
      {"kitty CTRL+C", "\x1b[99;5u", {"INT"}},
      {"kitty CTRL+J", "\x1b[106;5u", {k(KeyName::CtrlEnter)}},
      {"kitty CTRL+A", "\x1b[97;5u", {"0x01"}},
      {"kitty plain letter and accented letter", "\x1b[97u\x1b[232u", {"'a'", "0x8A"}},
      {"kitty keypad digit", "\x1b[57400u", {"'1'"}},
      {"kitty with event type sub-parameter", "\x1b[13;5:1u", {k(KeyName::CtrlEnter)}},
      {"the kitty flags answer", "\x1b[?1u", {"KITTY 1"}},
  });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // The letter after each sequence must arrive as typed text, which shows where the decoder took
  // the sequence to end. A CR inside one breaks it off and still counts as ENTER, so a damaged
  // sequence cannot swallow the user's next command.
  check({
      {"unknown CSI final", "\x1b[99Xa", {"'a'"}},
      {"unknown tilde number", "\x1b[99~b", {"'b'"}},
      {"unknown SS3", "\x1bOzc", {"'c'"}},
      {"answer to a device query", "\x1b[?62;22cd", {"DEVICE 62", "'d'"}},
      {"DECSCUSR-like intermediate", "\x1b[2 qe", {"'e'"}},
      {"rxvt ALT+arrow", "\x1b\x1b[Ah", {"0x00 0x98", "'h'"}},
      {"linux console unknown", "\x1b[[Zi", {"'i'"}},
      {"keypad 5 (begin)", "\x1b[Ej", {"'j'"}},
      {"broken off by ENTER: the ENTER counts", "\x1b[12\r", {k(KeyName::Enter)}},
      {"partial sequence at the end is dropped", "\x1b[1;5", {}},
  });
}

TEST(KeyDecoder, TypedUtf8BecomesCodePage437) {
  // The three bytes e2 97 98 are U+25D8, which code page 437 shows at 0x08. Converted like other
  // text it would turn into BACKSPACE, so it is dropped.
  check({
      {"è", "\xc3\xa8", {"0x8A"}},
      {"àéìòù", "\xc3\xa0\xc3\xa9\xc3\xac\xc3\xb2\xc3\xb9", {"0x85", "0x82", "0x8D", "0x95", "0x97"}},
      {"£ and ç", "\xc2\xa3\xc3\xa7", {"0x9C", "0x87"}},
      {"no code page 437 form: € ignored", "a\xe2\x82\xac" "b", {"'a'", "'b'"}},
      {"4-byte emoji ignored", "\xf0\x9f\x98\x80z", {"'z'"}},
      {"a picture of a control code is not that key", "\xe2\x97\x98", {}},
      {"invalid bytes dropped", "\xff\x80x", {"'x'"}},
  });
}

TEST(KeyDecoder, WithoutUtf8OutputOnlyAsciiTextIsTaken) {
  // An accented letter is taken as the ASCII stand-in the terminal shows for it, anything else
  // beyond ASCII not at all: the echo is the text.
  terminal::DecoderOptions ascii;
  // The default is true: the first check below passes no options and gets the accented letter
  // itself.
  ascii.text_beyond_ascii = false;
  EXPECT_EQ(decode("h\xc3\xa9"), (std::vector<std::string>{"'h'", "0x82"})) << "taken where it shows as itself";
  EXPECT_EQ(decode("Perch\xc3\xa9!", ascii),
            (std::vector<std::string>{"'P'", "'e'", "'r'", "'c'", "'h'", "'e'", "'!'"}));
  EXPECT_EQ(decode("\xc3\x89\xc3\x88\xc3\xb1\xc3\x91", ascii), (std::vector<std::string>{"'E'", "'E'", "'n'", "'N'"}))
      << "É, È (which code page 437 lacks), ñ, Ñ";
  // æ would need two letters and the others have no plain letter at all, so they are dropped
  // rather than replaced.
  EXPECT_EQ(decode("\xc2\xbf\xc3\xa6\xce\xb1\xe2\x96\x91x", ascii), std::vector<std::string>{"'x'"}) << "¿ æ α ░: no letter to show";
  // Characters that come as key reports pass through the same rule as typed UTF-8.
  EXPECT_EQ(decode("\x1b[232u\x1b[97u", ascii), (std::vector<std::string>{"'e'", "'a'"})) << "kitty's è";
  EXPECT_EQ(decode("\x1b\xc3\xa8\x1b[B", ascii), (std::vector<std::string>{"0x00 0xFF", k(KeyName::Down)}))
      << "keys that are not text are untouched";
}

TEST(KeyDecoder, EscDelayFromTheEnvironment) {
  // Numbers are held between 10 and 1000, so 0 becomes 10, and a value too large for the integer
  // type becomes 1000. Text that is not wholly digits, such as 12ms or -5, gives the default 25,
  // as do an empty and an unset variable.
  const struct {
    const char* value;
    long long ms;
  } cases[] = {
      {nullptr, 25}, {"", 25},      {"100", 100}, {"1000", 1000}, {"0", 10},          {"5", 10},
      {"1001", 1000}, {"99999999999999999999", 1000}, {"abc", 25}, {"12ms", 25}, {"-5", 25},
  };
  for (const auto& c : cases) {
    // A null pointer cannot be written to the message as text, so it is replaced by a word.
    EXPECT_EQ(terminal::esc_delay_from(c.value).count(), c.ms) << (c.value ? c.value : "unset");
  }
}

TEST(KeyDecoder, ALongerEscDelayWaitsLongerForTheRest) {
  KeyDecoder d(terminal::DecoderOptions{Ms{300}});
  d.feed("\x1b", Ms{0});
  d.advance(Ms{250});
  EXPECT_TRUE(drain(d).empty());
  // At 280 the 300 ms have not passed, so these bytes join the waiting ESC and make one key.
  d.feed("[B", Ms{280});
  EXPECT_EQ(drain(d), std::vector<std::string>{k(KeyName::Down)});
  d.feed("\x1b", Ms{1000});
  d.advance(Ms{1299});
  EXPECT_TRUE(drain(d).empty());
  // The wait counts from the arrival of the ESC, 1000 + 300, and its last millisecond is included:
  // at 1299 nothing has come yet.
  d.advance(Ms{1300});
  EXPECT_EQ(drain(d), std::vector<std::string>{k(KeyName::Escape)});
}

TEST(KeyDecoder, LoneEscIsTheKeyOnlyAfterTheDelay) {
  KeyDecoder d;
  d.feed("\x1b", Ms{0});
  EXPECT_TRUE(drain(d).empty());
  // ASSERT, because the next line reads the value, which must exist. The deadline is a point in
  // time and not a remaining wait; it equals the delay here only because the ESC was fed at 0.
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), KeyDecoder::kEscDelay);
  d.advance(KeyDecoder::kEscDelay - Ms{1});
  EXPECT_TRUE(drain(d).empty());
  d.advance(KeyDecoder::kEscDelay);
  EXPECT_EQ(drain(d), std::vector<std::string>{k(KeyName::Escape)});
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, EscFollowedWithinTheDelayIsASequence) {
  KeyDecoder d;
  d.feed("\x1b", Ms{100});
  d.feed("[B", Ms{110});
  EXPECT_EQ(drain(d), std::vector<std::string>{k(KeyName::Down)});
}

TEST(KeyDecoder, EscFollowedBeyondTheDelayIsEscThenTyping) {
  // The rest arrives late with no advance() between: the arrival time still decides.
  KeyDecoder d;
  d.feed("\x1b", Ms{100});
  // feed has to settle the overdue ESC before it takes in the new bytes. Joined to it, they would
  // make the DOWN key instead of three keys.
  d.feed("[B", Ms{100} + KeyDecoder::kEscDelay + Ms{5});
  EXPECT_EQ(drain(d), (std::vector<std::string>{k(KeyName::Escape), "'['", "'B'"}));
}

TEST(KeyDecoder, TwoQuickEscapesAreTwoKeys) {
  KeyDecoder d;
  // Two ESC bytes may also open a longer sequence, as rxvt's ALT+arrow does, so time must pass
  // before they can be taken as two keys.
  d.feed("\x1b\x1b", Ms{0});
  d.advance(Ms{30});
  EXPECT_EQ(drain(d), (std::vector<std::string>{k(KeyName::Escape), k(KeyName::Escape)}));
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  struct Split {
    const char* who;
    std::vector<std::string> pieces;
    std::vector<std::string> keys;
  };
  // The cuts fall where a wrong guess is easiest: after ESC, after ESC [, between the two [ of the
  // Linux console, before the closing ~ and inside a UTF-8 character.
  const std::vector<Split> splits = {
      {"CSI split after ESC [", {"\x1b[", "1;5", "D"}, {k(KeyName::CtrlLeft)}},
      {"SS3 split after ESC", {"\x1b", "OP"}, {k(KeyName::F1)}},
      {"tilde form split before ~", {"\x1b[3", "~"}, {k(KeyName::Delete)}},
      {"linux console F1 split", {"\x1b[", "[", "A"}, {k(KeyName::F1)}},
      {"UTF-8 split between bytes", {"\xc3", "\xa8"}, {"0x8A"}},
      {"two keys across a boundary", {"\x1b[A\x1b", "[B"}, {k(KeyName::Up), k(KeyName::Down)}},
  };
  for (const Split& s : splits) {
    KeyDecoder d;
    Ms t{0};
    for (const std::string& piece : s.pieces) {
      d.feed(piece, t);
      t += Ms{10};  // within the ESC delay
    }
    // There is no advance() before this, so the last piece alone must complete the keys.
    EXPECT_EQ(drain(d), s.keys) << s.who;
  }
}

TEST(KeyDecoder, BegunSequenceWaitsLongerThanALoneEsc) {
  // A slow link may deliver ESC [ and the rest 100 ms apart: still one key.
  KeyDecoder d;
  d.feed("\x1b[", Ms{0});
  // Well past the delay of a lone ESC. Once [ has followed, the longer sequence timeout applies,
  // so neither an ESC key nor a typed [ may appear.
  d.advance(Ms{100});
  EXPECT_TRUE(drain(d).empty());
  d.feed("A", Ms{100});
  EXPECT_EQ(drain(d), std::vector<std::string>{k(KeyName::Up)});
  // Given up after the sequence timeout: swallowed, and what follows is typed normally.
  d.feed("\x1b[1", Ms{1000});
  // Time reaches the timeout exactly, which is enough to drop the sequence. Had it stayed open,
  // the x would be taken as its last byte and not typed.
  d.advance(Ms{1000} + KeyDecoder::kSequenceTimeout);
  d.feed("x", Ms{2000});
  EXPECT_EQ(drain(d), std::vector<std::string>{"'x'"});
}

TEST(KeyDecoder, EndlessGarbageDoesNotGrowWithoutBound) {
  KeyDecoder d;
  d.feed("\x1b[" + std::string(200, '1'), Ms{0});
  // The letter a could end a CSI sequence, yet it comes out as text. So the sequence was already
  // given up for its length, and the digits were swallowed rather than typed. Only 1 ms has
  // passed, so no timeout helps.
  d.feed("a", Ms{1});
  EXPECT_EQ(drain(d), std::vector<std::string>{"'a'"});
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, ClearDropsPendingBytesAndEvents) {
  KeyDecoder d;
  // Leaves two finished events and one open sequence, so clear() has both kinds of state to drop.
  d.feed("ab\x1b[", Ms{0});
  d.clear();
  EXPECT_FALSE(d.has_event());
  EXPECT_FALSE(d.deadline().has_value());
  // With ESC [ still pending this would be the UP key; a plain A shows that the decoder starts
  // afresh.
  d.feed("A", Ms{1});
  EXPECT_EQ(drain(d), std::vector<std::string>{"'A'"});
}

TEST(KeyDecoder, AnyBytesInAnyPiecesGiveOnlyWholeKeys) {
  // Random bytes, biased towards the ones sequences are made of, cut at random points and fed
  // at random times: every key must be a named key or a character other than 0; nothing may
  // stay pending once time has passed.
  std::mt19937 rng(12345);
  // The 30 is the number of bytes in the first literal and must be kept in step with it: a larger
  // count would read past its end. The second part adds letters that end or open sequences, and
  // the byte of CTRL+Z.
  const std::string alphabet = std::string("\x1b[O;~0123456789ABCDPu$^@\xc3\xa8\x03\r\n\x7f", 30) + "a?>M<\x1a";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int len = std::uniform_int_distribution<int>(1, 40)(rng);
    for (int i = 0; i < len; ++i) {
      // About one byte in four is drawn from all 256 values; the rest come from the alphabet, so
      // that real sequences turn up often.
      if (rng() % 4 == 0) bytes += static_cast<char>(rng() % 256);
      else bytes += alphabet[rng() % alphabet.size()];
    }
    KeyDecoder d;
    Ms t{0};
    std::size_t at = 0;
    while (at < bytes.size()) {
      // Takes 1 to 6 bytes but no more than are left, so the last piece may be shorter.
      const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1 + rng() % 6);
      d.feed(std::string_view(bytes).substr(at, n), t);
      at += n;
      // Gaps of 0 to 39 ms fall on both sides of the default ESC delay of 25 ms, so both outcomes
      // of a split after ESC are reached.
      t += Ms{rng() % 40};
    }
    // t is already at or past the last arrival, so the full timeout from there expires whatever is
    // still pending.
    d.advance(t + KeyDecoder::kSequenceTimeout);
    EXPECT_FALSE(d.deadline().has_value());
    while (d.has_event()) {
      const InputEvent e = d.next_event();
      if (e.kind != InputEvent::Kind::Key) continue;
      if (e.key.is_character()) {
        EXPECT_NE(e.key.ch, '\0') << "from " << ::testing::PrintToString(bytes);
        // The four control codes that are keys of their own never arrive as characters.
        EXPECT_EQ(Key::of_byte(e.key.ch), e.key) << "from " << ::testing::PrintToString(bytes);
      } else {
        // A named key carries no character, so ch is 0. A key without a name is Other and holds
        // its second code in ch, which must not be 0: CTRL+UP is Other with 0x8D. A 0 there would
        // be half a key.
        EXPECT_EQ(e.key.ch == 0, e.key.name != KeyName::Other) << "from " << ::testing::PrintToString(bytes);
      }
    }
  }
}
