// Fuzzes the key decoder: any bytes, cut into any pieces, arriving at any times.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/key_decoder.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void drain(console::KeyDecoder& d) {
  while (d.has_event()) {
    const console::InputEvent e = d.next_event();
    if (e.kind != console::InputEvent::Kind::Key) continue;
    // Only whole keys: a character other than 0 that is not one of the named control codes,
    // or a named key; only a key the program has no name for keeps a scan code.
    if (e.key.is_character()) {
      require(e.key.ch != '\0' && console::Key::of_byte(e.key.ch) == e.key);
    } else {
      require((e.key.ch == 0) == (e.key.name != console::KeyName::Other));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each piece: a control byte (low 3 bits the length less one, the rest the pause before it
  // in milliseconds times 4), then the bytes of the piece.
  using Ms = console::KeyDecoder::Millis;
  console::KeyDecoder d;
  Ms now{0};
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t control = data[at++];
    now += Ms{(control >> 3) * 4};
    if (const auto deadline = d.deadline(); deadline && *deadline <= now) d.advance(now);
    const std::size_t n = std::min<std::size_t>(size - at, (control & 7) + 1);
    d.feed(std::string_view(reinterpret_cast<const char*>(data) + at, n), now);
    at += n;
    drain(d);
  }
  d.advance(now + console::KeyDecoder::kSequenceTimeout);
  require(!d.deadline().has_value());
  drain(d);
  return 0;
}
