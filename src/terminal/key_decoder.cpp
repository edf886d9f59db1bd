// The key decoder: escape sequences of every common terminal, UTF-8 text and control bytes.
#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/kit/pc_keys.h"
#include "terminal/terminal_output.h"

namespace terminal {

namespace {

constexpr char kEsc = '\x1b';

// The keys that arrive as escape sequences, their modifiers (numbered as xterm numbers them: its
// modifier parameter is one more than these) and their PC codes: console/kit/pc_keys.h.
using console::pc::alt_key;
using console::pc::kAlt;
using console::pc::kCtrl;
using console::pc::kShift;
using console::pc::Nav;
using console::pc::nav_key;
using console::pc::Press;

int modifier_bits(int param) { return param >= 2 ? (param - 1) & 7 : 0; }

// Where a sequence starts: CSI (ESC [), SS3 (ESC O), or the Linux console's ESC [ [.
enum class Intro { Csi, Ss3, Linux };

struct Form {
  Intro intro;
  int number;  // the first parameter of a CSI ... ~ form; 0 for the letter forms
  char final;
  Nav key;
  int mods;  // modifiers implied by the form itself (rxvt sends shifted arrows as their own letters)
};

// Every form terminals send for the keys the program knows. A modifier parameter (xterm's
// CSI 1;5D, CSI 3;5~, SS3 5D) adds to the form's own modifiers.
constexpr Form kForms[] = {
    // Arrows: CSI in normal cursor mode, SS3 in application cursor mode (xterm, VTE, kitty, rxvt,
    // the Linux console, tmux, screen); a terminal left in either mode works.
    {Intro::Csi, 0, 'A', Nav::Up, 0},
    {Intro::Csi, 0, 'B', Nav::Down, 0},
    {Intro::Csi, 0, 'C', Nav::Right, 0},
    {Intro::Csi, 0, 'D', Nav::Left, 0},
    {Intro::Ss3, 0, 'A', Nav::Up, 0},
    {Intro::Ss3, 0, 'B', Nav::Down, 0},
    {Intro::Ss3, 0, 'C', Nav::Right, 0},
    {Intro::Ss3, 0, 'D', Nav::Left, 0},
    // rxvt: SHIFT+arrows as CSI a-d, CTRL+arrows as SS3 a-d.
    {Intro::Csi, 0, 'a', Nav::Up, kShift},
    {Intro::Csi, 0, 'b', Nav::Down, kShift},
    {Intro::Csi, 0, 'c', Nav::Right, kShift},
    {Intro::Csi, 0, 'd', Nav::Left, kShift},
    {Intro::Ss3, 0, 'a', Nav::Up, kCtrl},
    {Intro::Ss3, 0, 'b', Nav::Down, kCtrl},
    {Intro::Ss3, 0, 'c', Nav::Right, kCtrl},
    {Intro::Ss3, 0, 'd', Nav::Left, kCtrl},
    // HOME and END: CSI H/F and SS3 H/F (xterm, VTE, kitty), CSI 1~/4~ (the Linux console,
    // tmux, screen, PuTTY), CSI 7~/8~ (rxvt).
    {Intro::Csi, 0, 'H', Nav::Home, 0},
    {Intro::Csi, 0, 'F', Nav::End, 0},
    {Intro::Ss3, 0, 'H', Nav::Home, 0},
    {Intro::Ss3, 0, 'F', Nav::End, 0},
    {Intro::Csi, 1, '~', Nav::Home, 0},
    {Intro::Csi, 4, '~', Nav::End, 0},
    {Intro::Csi, 7, '~', Nav::Home, 0},
    {Intro::Csi, 8, '~', Nav::End, 0},
    // INS, DEL, PAGE UP, PAGE DOWN: the same everywhere.
    {Intro::Csi, 2, '~', Nav::Insert, 0},
    {Intro::Csi, 3, '~', Nav::Delete, 0},
    {Intro::Csi, 5, '~', Nav::PageUp, 0},
    {Intro::Csi, 6, '~', Nav::PageDown, 0},
    // F1-F4: SS3 P-S (xterm, VTE, tmux, screen); CSI P-S with a modifier (xterm CSI 1;2P) and in
    // the kitty protocol (which sends F3 as CSI 13~); CSI 11~-14~ (rxvt, PuTTY, old xterm).
    {Intro::Ss3, 0, 'P', Nav::F1, 0},
    {Intro::Ss3, 0, 'Q', Nav::F2, 0},
    {Intro::Ss3, 0, 'R', Nav::F3, 0},
    {Intro::Ss3, 0, 'S', Nav::F4, 0},
    {Intro::Csi, 0, 'P', Nav::F1, 0},
    {Intro::Csi, 0, 'Q', Nav::F2, 0},
    {Intro::Csi, 0, 'R', Nav::F3, 0},
    {Intro::Csi, 0, 'S', Nav::F4, 0},
    {Intro::Csi, 11, '~', Nav::F1, 0},
    {Intro::Csi, 12, '~', Nav::F2, 0},
    {Intro::Csi, 13, '~', Nav::F3, 0},
    {Intro::Csi, 14, '~', Nav::F4, 0},
    // The Linux console: F1-F5 as ESC [ [ A-E.
    {Intro::Linux, 0, 'A', Nav::F1, 0},
    {Intro::Linux, 0, 'B', Nav::F2, 0},
    {Intro::Linux, 0, 'C', Nav::F3, 0},
    {Intro::Linux, 0, 'D', Nav::F4, 0},
    {Intro::Linux, 0, 'E', Nav::F5, 0},
    // F5-F12: CSI 15~ to 24~, with gaps at 16 and 22 (every terminal since the VT220).
    {Intro::Csi, 15, '~', Nav::F5, 0},
    {Intro::Csi, 17, '~', Nav::F6, 0},
    {Intro::Csi, 18, '~', Nav::F7, 0},
    {Intro::Csi, 19, '~', Nav::F8, 0},
    {Intro::Csi, 20, '~', Nav::F9, 0},
    {Intro::Csi, 21, '~', Nav::F10, 0},
    {Intro::Csi, 23, '~', Nav::F11, 0},
    {Intro::Csi, 24, '~', Nav::F12, 0},
};

// The numeric keypad in application mode (DECKPAM, which the program turns on so that tmux sends
// its ENTER as ESC O M rather than a line feed; xterm, VTE and screen send the same forms): SS3
// and a letter for what the key shows.
struct KeypadForm {
  char final;
  char key;
};
constexpr KeypadForm kKeypadForms[] = {
    {'M', '\r'}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'},
    {'o', '/'},  {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'},  {'w', '7'}, {'x', '8'}, {'y', '9'},
};

// A sequence longer than this is not from a keyboard: it is swallowed rather than waited for.
constexpr std::size_t kMaxSequence = 64;

// What parsing the front of the pending bytes found.
struct Parsed {
  bool complete = false;  // false: more bytes are needed
  std::size_t length = 0;  // bytes consumed when complete
  std::optional<InputEvent> event;  // nothing when the bytes are swallowed
};

Parsed incomplete() { return {}; }
Parsed swallow(std::size_t n) { return {true, n, std::nullopt}; }
Parsed key(std::size_t n, console::Key k) {
  return {true, n, InputEvent{InputEvent::Kind::Key, k, 0}};
}
Parsed interrupt(std::size_t n) { return {true, n, InputEvent{InputEvent::Kind::Interrupt, {}, 0}}; }
Parsed suspend(std::size_t n) { return {true, n, InputEvent{InputEvent::Kind::Suspend, {}, 0}}; }
// n bytes that make the press the PC keyboard rules give.
Parsed pressed(std::size_t n, const console::pc::Press& p) {
  switch (p.kind) {
    case console::pc::Press::Kind::Key:
      return key(n, p.key);
    case console::pc::Press::Kind::Interrupt:
      return interrupt(n);
    case console::pc::Press::Kind::Ignored:
      break;
  }
  return swallow(n);
}

bool is_param_byte(char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; }

// The parameters of a sequence, without an allocation: a key costs none.
struct Params {
  static constexpr std::size_t kKept = 16;  // more are counted, not kept
  std::array<int, kKept> values{};
  std::size_t count = 0;
  std::size_t size() const { return count; }
  int operator[](std::size_t i) const { return i < kKept ? values[i] : -1; }
  void push_back(int v) {
    if (count < kKept) values[count] = v;
    ++count;
  }
};

// Parameters separated by ';'; of a field with ':' sub-parameters only the first counts.
// A field left empty is -1.
Params split_params(std::string_view p) {
  Params out;
  int value = -1;
  bool in_sub = false;
  for (char c : p) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (!in_sub) {
      value = (value < 0 ? 0 : value);
      if (value < 1000000) value = value * 10 + (c - '0');
    }
  }
  out.push_back(value);
  return out;
}

int param(const Params& p, std::size_t i) { return i < p.size() ? p[i] : -1; }

std::optional<console::Key> text_key(char32_t c, const DecoderOptions& options) {
  // A typed character whose code page 437 byte is a control code (a picture such as ◘) would
  // act as that key: it is ignored instead.
  const std::optional<console::Key> k = console::pc::typed_key(c);
  if (!k || c < 0x80 || options.text_beyond_ascii) return k;
  // Where the terminal shows only ASCII, an accented letter is taken as the plain letter it is
  // shown as (é as e), and nothing else beyond ASCII is taken: what is echoed is what is kept.
  const auto b = static_cast<std::uint8_t>(k->ch);
  if (b >= 0x80 && console::plain_letter(b) != 0)
    return console::Key{console::KeyName::Character, ascii_stand_in(b)};
  if (b < 0x80) return k;  // a capital code page 437 lacks, typed as its plain capital
  return std::nullopt;
}

constexpr int kKittyKeypadEnter = 57414;

// A key reported by its Unicode code point and modifiers: the kitty keyboard protocol
// (CSI code;mods u) and xterm's modifyOtherKeys (CSI 27;mods;code ~).
Parsed char_key(std::size_t n, int code, int mods, const DecoderOptions& options) {
  if (code < 0) return swallow(n);
  if (mods & kAlt) return code >= 32 && code != 127 ? key(n, alt_key(static_cast<char32_t>(code))) : swallow(n);
  if (mods & kCtrl) {
    if (code == 'z' || code == 'Z') return suspend(n);
    if (code == 13 || code == kKittyKeypadEnter) return key(n, console::KeyName::CtrlEnter);
    if (code == 127 || code == 8) return key(n, console::KeyName::Backspace);
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))
      return pressed(n, console::pc::ctrl_key(static_cast<char32_t>(code)));
    return swallow(n);
  }
  switch (code) {
    case 13:
      return key(n, console::KeyName::Enter);
    case 27:
      return key(n, console::KeyName::Escape);
    case 9:
      return key(n, console::pc::tab_key((mods & kShift) != 0, false));
    case 8:
    case 127:
      return key(n, console::KeyName::Backspace);
    default: break;
  }
  // kitty's own code points for the keypad, sent when the keypad is told apart.
  if (code >= 57399 && code <= 57408)
    return key(n, console::Key::of_byte(static_cast<char>('0' + code - 57399)));
  constexpr std::string_view kKeypadRest = "./*-+\r=";  // 57409 to 57415
  if (code >= 57409 && code <= 57415)
    return key(n, console::Key::of_byte(kKeypadRest[static_cast<std::size_t>(code - 57409)]));
  if (code < 32) return swallow(n);
  if ((mods & kShift) && code >= 'a' && code <= 'z') code -= 32;
  if (auto k = text_key(static_cast<char32_t>(code), options)) return key(n, *k);
  return swallow(n);
}

Parsed lookup(std::size_t n, Intro intro, int number, char final, int mods) {
  for (const Form& f : kForms) {
    if (f.intro == intro && f.number == number && f.final == final) return key(n, nav_key(f.key, f.mods | mods));
  }
  if (intro == Intro::Ss3 && number == 0) {
    // CTRL with the keypad's ENTER is CTRL+ENTER, as with the other ENTER.
    if (final == 'M' && (mods & kCtrl)) return key(n, console::KeyName::CtrlEnter);
    for (const KeypadForm& f : kKeypadForms) {
      if (f.final == final) return key(n, console::Key::of_byte(f.key));
    }
  }
  return swallow(n);
}

// A mouse report in xterm's first encoding, from s[at] just past ESC [ M: three values, each a
// byte from 32 up, or in xterm's UTF-8 mode (1005) a two-byte character for a value past 95.
// Swallowed whole: the program never asks for the mouse, but a terminal left reporting by
// another program still sends them.
Parsed mouse_report(std::string_view s, std::size_t at) {
  for (int value = 0; value < 3; ++value) {
    if (at >= s.size()) return incomplete();
    const auto b = static_cast<unsigned char>(s[at]);
    if (b >= 0xC2 && b <= 0xDF) {
      if (at + 1 >= s.size()) return incomplete();
      if ((static_cast<unsigned char>(s[at + 1]) & 0xC0) == 0x80) ++at;
    }
    ++at;
  }
  return swallow(at);
}

// ESC [ at s[start]. extra_mods is ALT when the sequence came after one more ESC (rxvt).
Parsed parse_csi(std::string_view s, std::size_t start, int extra_mods, const DecoderOptions& options) {
  const std::size_t n = s.size();
  if (start < n && s[start] == '[') {  // the Linux console's F1-F5
    if (start + 1 >= n) return incomplete();
    return lookup(start + 2, Intro::Linux, 0, s[start + 1], extra_mods);
  }
  std::size_t j = start;
  char leader = 0;
  if (j < n && (s[j] == '<' || s[j] == '=' || s[j] == '>' || s[j] == '?')) leader = s[j++];
  const std::size_t params_at = j;
  while (j < n && is_param_byte(s[j])) ++j;
  if (j >= n) return n > kMaxSequence ? swallow(n) : incomplete();
  const Params p = split_params(s.substr(params_at, j - params_at));
  char final = 0;
  bool intermediates = false;
  // rxvt ends a SHIFT-ed key with '$', which would otherwise be an intermediate byte.
  if (s[j] == '$' && leader == 0 && j > params_at) {
    final = '$';
  } else if (s[j] == 'M' && leader == 0 && j == params_at) {
    return mouse_report(s, j + 1);
  } else {
    while (j < n && s[j] >= 0x20 && s[j] <= 0x2F) {
      intermediates = true;
      ++j;
    }
    if (j >= n) return n > kMaxSequence ? swallow(n) : incomplete();
    if (s[j] < 0x40 || s[j] > 0x7E) return swallow(j);  // broken off: the byte is decoded afresh
    final = s[j];
  }
  const std::size_t len = j + 1;

  if (leader == '?' && final == 'u' && !intermediates) {
    return {true, len, InputEvent{InputEvent::Kind::KittyFlags, {}, param(p, 0) < 0 ? 0 : param(p, 0)}};
  }
  if (leader == '?' && final == 'c' && !intermediates) {
    return {true, len, InputEvent{InputEvent::Kind::DeviceClass, {}, std::max(0, param(p, 0))}};
  }
  // Answers to queries we never made, and mouse reports in the SGR (ESC [ < ...) and urxvt
  // (ESC [ b;x;y M) encodings: swallowed whole.
  if (leader != 0 || intermediates) return swallow(len);

  const int mods = modifier_bits(param(p, 1)) | extra_mods;
  if (final == 'u') return char_key(len, param(p, 0), mods, options);
  if (final == '~' && param(p, 0) == 27) return char_key(len, param(p, 2), mods, options);
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    // rxvt marks SHIFT, CTRL and CTRL+SHIFT by the final byte instead of a parameter.
    const int rxvt = final == '$' ? kShift : final == '^' ? kCtrl : final == '@' ? (kCtrl | kShift) : 0;
    return lookup(len, Intro::Csi, param(p, 0), '~', mods | rxvt);
  }
  // Letter forms: no number, or xterm's 1 before a modifier (CSI 1;5D).
  const int number = param(p, 0);
  if (p.size() > 2 || number > 1) return swallow(len);
  if (final == 'Z') return key(len, console::Key::of_scan_code(0x0F));  // SHIFT+TAB (back tab)
  // libvterm (the terminals of neovim and vim) sends the keypad's ENTER with a modifier as CSI 1;5 M.
  if (final == 'M' && p.size() == 2) return lookup(len, Intro::Ss3, 0, 'M', mods);
  return lookup(len, Intro::Csi, 0, final, mods);
}

// ESC O at s[start]. Some terminals put a modifier between: SS3 5 D (old xterm), SS3 1;5 D.
Parsed parse_ss3(std::string_view s, std::size_t start, int extra_mods) {
  const std::size_t n = s.size();
  std::size_t j = start;
  while (j < n && is_param_byte(s[j])) ++j;
  if (j >= n) return n > kMaxSequence ? swallow(n) : incomplete();
  if (s[j] < 0x40 || s[j] > 0x7E) return swallow(j);
  const Params p = split_params(s.substr(start, j - start));
  // VTE in application keypad mode sends the keypad's DEL (and, with NumLock, its point) as
  // ESC O 3 ~: the CSI form's number after SS3.
  if (s[j] == '~') return lookup(j + 1, Intro::Csi, p[0], '~', modifier_bits(param(p, 1)) | extra_mods);
  const int mods = modifier_bits(p.size() == 1 ? p[0] : param(p, 1)) | extra_mods;
  return lookup(j + 1, Intro::Ss3, 0, s[j], mods);
}

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // a continuation byte or an invalid lead
}

// One UTF-8 character at s[at]: its length, 0 when it is not valid, or nothing when more
// bytes are needed.
std::optional<std::size_t> utf8_char(std::string_view s, std::size_t at, char32_t& out) {
  const std::size_t len = utf8_length(static_cast<unsigned char>(s[at]));
  if (len == 0) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if (at + k >= s.size()) return std::nullopt;
    if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 0;
  }
  std::size_t i = at;
  out = console::detail::decode_utf8(s.data(), s.size(), i);
  return len;
}

// The arrows, HOME, END and F1-F4 as terminals send them unmodified, ESC [ or ESC O and one
// letter: the keys typed most, told without the general parse (the forms above give the same).
std::optional<Nav> plain_letter_key(char final) {
  switch (final) {
    case 'A': return Nav::Up;
    case 'B': return Nav::Down;
    case 'C': return Nav::Right;
    case 'D': return Nav::Left;
    case 'H': return Nav::Home;
    case 'F': return Nav::End;
    case 'P': return Nav::F1;
    case 'Q': return Nav::F2;
    case 'R': return Nav::F3;
    case 'S': return Nav::F4;
    default: return std::nullopt;
  }
}

Parsed parse(std::string_view s, const DecoderOptions& options) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == static_cast<unsigned char>(kEsc)) {
    if (s.size() == 1) return incomplete();
    const auto c = static_cast<unsigned char>(s[1]);
    if (s.size() >= 3 && (c == '[' || c == 'O')) {
      if (const std::optional<Nav> k = plain_letter_key(s[2])) return key(3, nav_key(*k, 0));
    }
    if (c == '[') return parse_csi(s, 2, 0, options);
    if (c == 'O') return parse_ss3(s, 2, 0);
    if (c == static_cast<unsigned char>(kEsc)) {
      // ESC ESC [ ... is rxvt's ALT with a key; otherwise the first ESC was pressed on its own.
      if (s.size() == 2) return incomplete();
      if (s[2] == '[') return parse_csi(s, 3, kAlt, options);
      if (s[2] == 'O') return parse_ss3(s, 3, kAlt);
      return key(1, console::KeyName::Escape);
    }
    if (c < 0x20 || c == 0x7F) return key(1, console::KeyName::Escape);
    // ESC and a character: ALT with that key (xterm's metaSendsEscape, VTE, tmux, screen).
    if (c < 0x80) return key(2, alt_key(c));
    char32_t ch = 0;
    const auto len = utf8_char(s, 1, ch);
    if (!len) return incomplete();
    if (*len == 0) return swallow(2);
    return key(1 + *len, alt_key(ch));
  }
  if (b == 0x1A) return suspend(1);  // CTRL+Z
  if (b == 0x7F) return key(1, console::KeyName::Backspace);
  // CTRL+C ends the program; CTRL+SPACE's 0 is no key, as a lone 0 would be half an extended key.
  if (b < 0x20) return pressed(1, console::pc::control_code(b));
  if (b < 0x80) return key(1, console::Key::of_byte(static_cast<char>(b)));
  char32_t c = 0;
  const auto len = utf8_char(s, 0, c);
  if (!len) return incomplete();
  if (*len == 0) return swallow(1);
  if (auto k = text_key(c, options)) return key(*len, *k);
  return swallow(*len);
}

}  // namespace

std::size_t KeyDecoder::take_complete(std::string_view bytes) {
  std::size_t used = 0;
  while (used < bytes.size()) {
    Parsed p = parse(bytes.substr(used), options_);
    if (!p.complete) break;
    if (p.event) events_.push_back(std::move(*p.event));
    used += p.length;
  }
  return used;
}

void KeyDecoder::feed(std::string_view bytes, Millis now) {
  process(now);  // what waited before these bytes came is resolved by the time they came
  last_arrival_ = now;
  // Keys that came whole, as most do, are decoded from the bytes read; only a part sequence is
  // kept to wait for the rest.
  if (pending_.empty()) bytes.remove_prefix(take_complete(bytes));
  if (bytes.empty()) return;
  pending_.append(bytes);
  process(now);
}

void KeyDecoder::advance(Millis now) { process(now); }

std::optional<KeyDecoder::Millis> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  const bool lone_escapes = pending_ == "\x1b" || pending_ == "\x1b\x1b";
  return last_arrival_ + (lone_escapes ? options_.esc_delay : kSequenceTimeout);
}

InputEvent KeyDecoder::next_event() {
  InputEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

void KeyDecoder::clear() {
  pending_.clear();
  events_.clear();
}

void KeyDecoder::process(Millis now) {
  for (;;) {
    pending_.erase(0, take_complete(pending_));
    if (pending_.empty() || now < *deadline()) return;
    // Nothing more came in time: a lone ESC is the ESC key, a partial sequence is dropped.
    if (pending_[0] == kEsc && pending_.size() <= 2) {
      events_.push_back(InputEvent{InputEvent::Kind::Key, console::KeyName::Escape, 0});
      pending_.erase(0, 1);
    } else {
      pending_.clear();
    }
  }
}

KeyDecoder::Millis esc_delay_from(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0') return KeyDecoder::kEscDelay;
  long long ms = 0;
  for (const char* c = escdelay; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return KeyDecoder::kEscDelay;
    if (ms < KeyDecoder::kMaxEscDelay.count()) ms = ms * 10 + (*c - '0');
  }
  return std::clamp(KeyDecoder::Millis{ms}, KeyDecoder::kMinEscDelay, KeyDecoder::kMaxEscDelay);
}

}  // namespace terminal
