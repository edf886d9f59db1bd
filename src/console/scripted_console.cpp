// The scripted console: a run ends cleanly when its keys run out, so a test never hangs.
#include "console/scripted_console.h"

#include "console/cp437.h"

namespace console {

void ScriptedConsole::type(std::string_view utf8_text) {
  for (char ch : utf8_to_cp437(utf8_text)) keys_.push_back(Key::of_byte(ch));
}

Key ScriptedConsole::wait_key() {
  if (on_wait) on_wait();
  if (next_ >= keys_.size()) throw ProgramEnded{ProgramEnded::Why::KeysExhausted};
  return keys_[next_++];
}

std::string ScriptedConsole::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += cp437_to_utf8(screen().row_text(r));
    out += "|\n";
  }
  return out;
}

}  // namespace console
