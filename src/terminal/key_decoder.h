// The key decoder: the bytes a terminal sends, and the time they came, turned into the program's keys.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"

namespace terminal {

// One thing the keyboard said.
struct InputEvent {
  enum class Kind {
    Key,         // key holds the key
    Interrupt,   // CTRL+C: the program ends at once
    Suspend,     // CTRL+Z: the program stops until the shell continues it
    KittyFlags,  // the terminal answered the kitty keyboard query; value holds its flags
    DeviceClass,  // the terminal answered the device attributes query; value holds its first number
  };
  Kind kind = Kind::Key;
  console::Key key;
  int value = 0;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// What the decoder is told about the terminal and the user's wishes.
struct DecoderOptions {
  // A lone ESC is the ESC key once this long has passed with nothing after it. Long enough for
  // the rest of a sequence a terminal writes in one go, short enough that ESC feels immediate.
  std::chrono::milliseconds esc_delay{25};
  // Typed characters beyond ASCII are taken. Off where the terminal shows only ASCII: an accented
  // letter is taken as the plain stand-in the prompt echoes (é as e), any other character beyond
  // ASCII not at all, so what is echoed is always what the program keeps.
  bool text_beyond_ascii = true;
};

// A pure state machine: no reads, no clock of its own. Feed it what arrived and when; ask it
// when it next needs to look at the time; take the events it has decoded.
class KeyDecoder {
 public:
  using Millis = std::chrono::milliseconds;

  static constexpr Millis kEscDelay = DecoderOptions{}.esc_delay;
  // The range the ESCDELAY environment variable is held to: below it a sequence split across
  // two reads would come apart, above it ESC would feel broken.
  static constexpr Millis kMinEscDelay{10};
  static constexpr Millis kMaxEscDelay{1000};
  // A sequence already begun (ESC [ ..., ESC O ..., part of a UTF-8 character) may arrive in
  // pieces over a slow link: it is given up, and swallowed, only after this long.
  static constexpr Millis kSequenceTimeout{500};

  explicit KeyDecoder(DecoderOptions options = {}) : options_(options) {}

  // Bytes that arrived at time now.
  void feed(std::string_view bytes, Millis now);
  // Time has passed with nothing new: resolves a lone ESC or a stale partial sequence.
  void advance(Millis now);
  // When advance() must next be called, if bytes are waiting to be resolved.
  std::optional<Millis> deadline() const;

  bool has_event() const { return !events_.empty(); }
  InputEvent next_event();

  // Forgets everything pending: bytes and decoded events.
  void clear();

 private:
  void process(Millis now);
  // Decodes the keys that came whole at the front of bytes; how many bytes they took.
  std::size_t take_complete(std::string_view bytes);

  DecoderOptions options_;
  std::string pending_;
  Millis last_arrival_{0};
  std::deque<InputEvent> events_;
};

// The ESC delay that the ESCDELAY environment variable asks for (milliseconds, as curses reads
// it), held to the sane range; the default when it is unset or not a number.
KeyDecoder::Millis esc_delay_from(const char* escdelay);

}  // namespace terminal
