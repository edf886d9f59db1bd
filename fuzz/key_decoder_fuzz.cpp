// Fuzzes the key decoder: any bytes, cut into any pieces, arriving at any times.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "terminal/key_decoder.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void drain(terminal::KeyDecoder& d, const terminal::DecoderOptions& options) {
  while (d.has_event()) {
    const terminal::InputEvent e = d.next_event();
    if (e.kind != terminal::InputEvent::Kind::Key) continue;
    // Only whole keys: a character other than 0 that is not one of the named control codes,
    // or a named key; only a key the program has no name for keeps a scan code.
    if (e.key.is_character()) {
      require(e.key.ch != '\0' && console::Key::of_byte(e.key.ch) == e.key);
      // Where the terminal shows only ASCII, only ASCII is typed.
      require(options.text_beyond_ascii || static_cast<unsigned char>(e.key.ch) < 0x80);
    } else {
      require((e.key.ch == 0) == (e.key.name != console::KeyName::Other));
    }
  }
}

void decode(const std::uint8_t* data, std::size_t size, const terminal::DecoderOptions& options) {
  // Each piece: a control byte (low 3 bits the length less one, the rest the pause before it
  // in milliseconds times 4), then the bytes of the piece.
  using Ms = terminal::KeyDecoder::Millis;
  terminal::KeyDecoder d(options);
  Ms now{0};
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t control = data[at++];
    now += Ms{(control >> 3) * 4};
    if (const auto deadline = d.deadline(); deadline && *deadline <= now) d.advance(now);
    const std::size_t n = std::min<std::size_t>(size - at, (control & 7) + 1);
    d.feed(std::string_view(reinterpret_cast<const char*>(data) + at, n), now);
    at += n;
    drain(d, options);
  }
  d.advance(now + std::max(terminal::KeyDecoder::kSequenceTimeout, options.esc_delay));
  require(!d.deadline().has_value());
  drain(d, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // As most terminals are met, and as a terminal showing only ASCII with the longest ESCDELAY.
  decode(data, size, terminal::DecoderOptions{});
  decode(data, size, terminal::DecoderOptions{terminal::KeyDecoder::kMaxEscDelay, false});
  return 0;
}
