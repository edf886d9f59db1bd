// The key decoder: every key in the forms terminals send, ESC timing, split and unknown sequences, UTF-8.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/keys.h"

using console::InputEvent;
using console::KeyDecoder;
using Ms = KeyDecoder::Millis;
using namespace console;
using namespace std::string_literals;

namespace {

// Events as short strings: a key's code, "INT" for CTRL+C, "KITTY n" for the flags answer.
std::vector<std::string> drain(KeyDecoder& d) {
  std::vector<std::string> out;
  while (d.has_event()) {
    InputEvent e = d.next_event();
    switch (e.kind) {
      case InputEvent::Kind::Key: out.push_back(e.key); break;
      case InputEvent::Kind::Interrupt: out.push_back("INT"); break;
      case InputEvent::Kind::KittyFlags: out.push_back("KITTY " + std::to_string(e.value)); break;
    }
  }
  return out;
}

// Everything arrives at once, then the terminal stays quiet.
std::vector<std::string> decode(const std::string& bytes) {
  KeyDecoder d;
  d.feed(bytes, Ms{0});
  d.advance(Ms{10000});
  return drain(d);
}

std::string k(std::string_view code) { return std::string(code); }

struct Case {
  const char* who;
  std::string bytes;
  std::vector<std::string> keys;
};

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.who;
}

}  // namespace

TEST(KeyDecoder, ArrowsInEveryForm) {
  check({
      {"xterm normal cursor mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {k(KEY_UP), k(KEY_DOWN), k(KEY_RIGHT), k(KEY_LEFT)}},
      {"application cursor mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {k(KEY_UP), k(KEY_DOWN), k(KEY_RIGHT), k(KEY_LEFT)}},
      {"xterm SHIFT is still the arrow", "\x1b[1;2A\x1b[1;2D", {k(KEY_UP), k(KEY_LEFT)}},
      {"rxvt SHIFT arrows", "\x1b[a\x1b[d", {k(KEY_UP), k(KEY_LEFT)}},
  });
}

TEST(KeyDecoder, CtrlArrowsInEveryForm) {
  check({
      {"xterm, VTE, kitty, tmux", "\x1b[1;5D\x1b[1;5C", {k(KEY_CTRL_LEFT), k(KEY_CTRL_RIGHT)}},
      {"rxvt", "\x1bOd\x1bOc", {k(KEY_CTRL_LEFT), k(KEY_CTRL_RIGHT)}},
      {"old xterm SS3 with modifier", "\x1bO5D\x1bO5C", {k(KEY_CTRL_LEFT), k(KEY_CTRL_RIGHT)}},
      {"SS3 with 1;5", "\x1bO1;5D", {k(KEY_CTRL_LEFT)}},
      {"CTRL+SHIFT counts as CTRL", "\x1b[1;6D", {k(KEY_CTRL_LEFT)}},
      {"CTRL+UP is a key of its own", "\x1b[1;5A", {"\0\x8D"s}},
  });
}

TEST(KeyDecoder, EditingKeysInEveryForm) {
  check({
      {"HOME xterm/VTE", "\x1b[H", {k(KEY_HOME)}},
      {"HOME application mode", "\x1bOH", {k(KEY_HOME)}},
      {"HOME linux/tmux/screen", "\x1b[1~", {k(KEY_HOME)}},
      {"HOME rxvt", "\x1b[7~", {k(KEY_HOME)}},
      {"END xterm/VTE", "\x1b[F", {k(KEY_END)}},
      {"END application mode", "\x1bOF", {k(KEY_END)}},
      {"END linux/tmux/screen", "\x1b[4~", {k(KEY_END)}},
      {"END rxvt", "\x1b[8~", {k(KEY_END)}},
      {"INS", "\x1b[2~", {k(KEY_INSERT)}},
      {"DEL", "\x1b[3~", {k(KEY_DELETE)}},
      {"PAGE UP", "\x1b[5~", {k(KEY_PAGE_UP)}},
      {"PAGE DOWN", "\x1b[6~", {k(KEY_PAGE_DOWN)}},
      {"SHIFT+DEL rxvt", "\x1b[3$", {k(KEY_DELETE)}},
      {"CTRL+HOME xterm", "\x1b[1;5H", {"\0w"s}},
      {"CTRL+DEL rxvt", "\x1b[3^", {"\0\x93"s}},
      {"CTRL+PAGE DOWN xterm", "\x1b[6;5~", {"\0v"s}},
  });
}

TEST(KeyDecoder, FunctionKeysInEveryForm) {
  check({
      {"F1 xterm/VTE/tmux/screen", "\x1bOP", {k(KEY_F1)}},
      {"F1 rxvt/PuTTY", "\x1b[11~", {k(KEY_F1)}},
      {"F1 linux console", "\x1b[[A", {k(KEY_F1)}},
      {"F1 kitty", "\x1b[P", {k(KEY_F1)}},
      {"F1 xterm with a modifier number of 1", "\x1b[1P", {k(KEY_F1)}},
      {"SHIFT+F1 is not F1", "\x1b[1;2P", {"\0T"s}},
      {"F2-F4 SS3", "\x1bOQ\x1bOR\x1bOS", {k(KEY_F2), k(KEY_F3), k(KEY_F4)}},
      {"F2-F4 rxvt", "\x1b[12~\x1b[13~\x1b[14~", {k(KEY_F2), k(KEY_F3), k(KEY_F4)}},
      {"F2-F5 linux console", "\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {k(KEY_F2), k(KEY_F3), k(KEY_F4), k(KEY_F5)}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {k(KEY_F5), k(KEY_F6), k(KEY_F7), k(KEY_F8), k(KEY_F9), k(KEY_F10), k(KEY_F11), k(KEY_F12)}},
  });
}

TEST(KeyDecoder, OrdinaryKeysAndControlBytes) {
  check({
      {"ENTER", "\r", {k(KEY_ENTER)}},
      {"CTRL+J is CTRL+ENTER", "\n", {k(KEY_CTRL_ENTER)}},
      {"BACKSPACE as DEL", "\x7f", {k(KEY_BACKSPACE)}},
      {"BACKSPACE as BS", "\b", {k(KEY_BACKSPACE)}},
      {"letters and digits", "aZ9 ", {"a", "Z", "9", " "}},
      {"TAB", "\t", {"\t"}},
      {"SHIFT+TAB", "\x1b[Z", {"\0\x0F"s}},
      {"CTRL+SPACE sends 0, never half a key", std::string("\0x", 2), {"x"}},
      {"CTRL+C is an interrupt", "a\x03", {"a", "INT"}},
      {"keypad in application mode", "\x1bOq\x1bOM\x1bOk", {"1", k(KEY_ENTER), "+"}},
  });
}

TEST(KeyDecoder, CtrlEnterAndOtherKeysReportedWithModifiers) {
  check({
      {"kitty CTRL+ENTER", "\x1b[13;5u", {k(KEY_CTRL_ENTER)}},
      {"xterm modifyOtherKeys CTRL+ENTER", "\x1b[27;5;13~", {k(KEY_CTRL_ENTER)}},
      {"kitty ESC", "\x1b[27u", {k(KEY_ESC)}},
      {"kitty ENTER, TAB, BACKSPACE", "\x1b[13u\x1b[9u\x1b[127u", {k(KEY_ENTER), "\t", k(KEY_BACKSPACE)}},
      {"kitty CTRL+C", "\x1b[99;5u", {"INT"}},
      {"kitty CTRL+J", "\x1b[106;5u", {k(KEY_CTRL_ENTER)}},
      {"kitty CTRL+A", "\x1b[97;5u", {"\x01"}},
      {"kitty plain letter and accented letter", "\x1b[97u\x1b[232u", {"a", "\x8A"}},
      {"kitty ALT+letter is unknown", "\x1b[97;3u", {}},
      {"kitty keypad digit", "\x1b[57400u", {"1"}},
      {"kitty with event type sub-parameter", "\x1b[13;5:1u", {k(KEY_CTRL_ENTER)}},
      {"the kitty flags answer", "\x1b[?1u", {"KITTY 1"}},
  });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  check({
      {"unknown CSI final", "\x1b[99Xa", {"a"}},
      {"unknown tilde number", "\x1b[99~b", {"b"}},
      {"unknown SS3", "\x1bOzc", {"c"}},
      {"answer to a device query", "\x1b[?62;22cd", {"d"}},
      {"DECSCUSR-like intermediate", "\x1b[2 qe", {"e"}},
      {"ALT+letter", "\x1bxf", {"f"}},
      {"ALT+accented letter", "\x1b\xc3\xa8g", {"g"}},
      {"rxvt ALT+arrow", "\x1b\x1b[Ah", {"\0\x98"s, "h"}},
      {"linux console unknown", "\x1b[[Zi", {"i"}},
      {"keypad 5 (begin)", "\x1b[Ej", {"j"}},
      {"broken off by ENTER: the ENTER counts", "\x1b[12\r", {k(KEY_ENTER)}},
      {"partial sequence at the end is dropped", "\x1b[1;5", {}},
  });
}

TEST(KeyDecoder, TypedUtf8BecomesCodePage437) {
  check({
      {"è", "\xc3\xa8", {"\x8A"}},
      {"àéìòù", "\xc3\xa0\xc3\xa9\xc3\xac\xc3\xb2\xc3\xb9", {"\x85", "\x82", "\x8D", "\x95", "\x97"}},
      {"£ and ç", "\xc2\xa3\xc3\xa7", {"\x9C", "\x87"}},
      {"no code page 437 form: € ignored", "a\xe2\x82\xac" "b", {"a", "b"}},
      {"4-byte emoji ignored", "\xf0\x9f\x98\x80z", {"z"}},
      {"a picture of a control code is not that key", "\xe2\x97\x98", {}},
      {"invalid bytes dropped", "\xff\x80x", {"x"}},
  });
}

TEST(KeyDecoder, LoneEscIsTheKeyOnlyAfterTheDelay) {
  KeyDecoder d;
  d.feed("\x1b", Ms{0});
  EXPECT_TRUE(drain(d).empty());
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), KeyDecoder::kEscDelay);
  d.advance(KeyDecoder::kEscDelay - Ms{1});
  EXPECT_TRUE(drain(d).empty());
  d.advance(KeyDecoder::kEscDelay);
  EXPECT_EQ(drain(d), std::vector<std::string>{k(KEY_ESC)});
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, EscFollowedWithinTheDelayIsASequence) {
  KeyDecoder d;
  d.feed("\x1b", Ms{100});
  d.feed("[B", Ms{110});
  EXPECT_EQ(drain(d), std::vector<std::string>{k(KEY_DOWN)});
}

TEST(KeyDecoder, EscFollowedBeyondTheDelayIsEscThenTyping) {
  // The rest arrives late with no advance() between: the arrival time still decides.
  KeyDecoder d;
  d.feed("\x1b", Ms{100});
  d.feed("[B", Ms{100} + KeyDecoder::kEscDelay + Ms{5});
  EXPECT_EQ(drain(d), (std::vector<std::string>{k(KEY_ESC), "[", "B"}));
}

TEST(KeyDecoder, TwoQuickEscapesAreTwoKeys) {
  KeyDecoder d;
  d.feed("\x1b\x1b", Ms{0});
  d.advance(Ms{30});
  EXPECT_EQ(drain(d), (std::vector<std::string>{k(KEY_ESC), k(KEY_ESC)}));
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  struct Split {
    const char* who;
    std::vector<std::string> pieces;
    std::vector<std::string> keys;
  };
  const std::vector<Split> splits = {
      {"CSI split after ESC [", {"\x1b[", "1;5", "D"}, {k(KEY_CTRL_LEFT)}},
      {"SS3 split after ESC", {"\x1b", "OP"}, {k(KEY_F1)}},
      {"tilde form split before ~", {"\x1b[3", "~"}, {k(KEY_DELETE)}},
      {"linux console F1 split", {"\x1b[", "[", "A"}, {k(KEY_F1)}},
      {"UTF-8 split between bytes", {"\xc3", "\xa8"}, {"\x8A"}},
      {"two keys across a boundary", {"\x1b[A\x1b", "[B"}, {k(KEY_UP), k(KEY_DOWN)}},
  };
  for (const Split& s : splits) {
    KeyDecoder d;
    Ms t{0};
    for (const std::string& piece : s.pieces) {
      d.feed(piece, t);
      t += Ms{10};  // within the ESC delay
    }
    EXPECT_EQ(drain(d), s.keys) << s.who;
  }
}

TEST(KeyDecoder, BegunSequenceWaitsLongerThanALoneEsc) {
  // A slow link may deliver ESC [ and the rest 100 ms apart: still one key.
  KeyDecoder d;
  d.feed("\x1b[", Ms{0});
  d.advance(Ms{100});
  EXPECT_TRUE(drain(d).empty());
  d.feed("A", Ms{100});
  EXPECT_EQ(drain(d), std::vector<std::string>{k(KEY_UP)});
  // Given up after the sequence timeout: swallowed, and what follows is typed normally.
  d.feed("\x1b[1", Ms{1000});
  d.advance(Ms{1000} + KeyDecoder::kSequenceTimeout);
  d.feed("x", Ms{2000});
  EXPECT_EQ(drain(d), std::vector<std::string>{"x"});
}

TEST(KeyDecoder, EndlessGarbageDoesNotGrowWithoutBound) {
  KeyDecoder d;
  d.feed("\x1b[" + std::string(200, '1'), Ms{0});
  d.feed("a", Ms{1});
  EXPECT_EQ(drain(d), std::vector<std::string>{"a"});
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, ClearDropsPendingBytesAndEvents) {
  KeyDecoder d;
  d.feed("ab\x1b[", Ms{0});
  d.clear();
  EXPECT_FALSE(d.has_event());
  EXPECT_FALSE(d.deadline().has_value());
  d.feed("A", Ms{1});
  EXPECT_EQ(drain(d), std::vector<std::string>{"A"});
}

TEST(KeyDecoder, AnyBytesInAnyPiecesGiveOnlyWholeKeyCodes) {
  // Random bytes, biased towards the ones sequences are made of, cut at random points and fed
  // at random times: every key must be one byte other than 0, or 0 and a scan code; nothing
  // may stay pending once time has passed.
  std::mt19937 rng(12345);
  const std::string alphabet = std::string("\x1b[O;~0123456789ABCDPu$^@\xc3\xa8\x03\r\n\x7f", 30) + "a?>";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int len = std::uniform_int_distribution<int>(1, 40)(rng);
    for (int i = 0; i < len; ++i) {
      if (rng() % 4 == 0) bytes += static_cast<char>(rng() % 256);
      else bytes += alphabet[rng() % alphabet.size()];
    }
    KeyDecoder d;
    Ms t{0};
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1 + rng() % 6);
      d.feed(std::string_view(bytes).substr(at, n), t);
      at += n;
      t += Ms{rng() % 40};
    }
    d.advance(t + KeyDecoder::kSequenceTimeout);
    EXPECT_FALSE(d.deadline().has_value());
    for (const std::string& key : drain(d)) {
      if (key == "INT" || key.starts_with("KITTY")) continue;
      const bool ordinary = key.size() == 1 && key[0] != '\0';
      const bool extended = key.size() == 2 && key[0] == '\0';
      EXPECT_TRUE(ordinary || extended) << "from " << ::testing::PrintToString(bytes);
    }
  }
}
