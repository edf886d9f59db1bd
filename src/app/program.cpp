// The string helpers every subsystem shares: positions count from 1 and counts clamp.
#include "app/program.h"

namespace app {

// Wraps std::string so that arguments out of range give an empty string, the whole string or 0
// instead of an exception.
std::string LEFT(const std::string& s, long k) {
  if (k <= 0) return {};
  return s.substr(0, static_cast<std::size_t>(k));
}

std::string RIGHT(const std::string& s, long k) {
  if (k <= 0) return {};
  // Without this test the unsigned subtraction below would wrap round, as for k = 5 on "ABC".
  if (static_cast<std::size_t>(k) >= s.size()) return s;
  return s.substr(s.size() - static_cast<std::size_t>(k));
}

std::string MID(const std::string& s, long pos, long count) {
  if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return {};
  // A negative count, the default, means the rest of the string: MID("ABCD", 2) is "BCD".
  if (count < 0) return s.substr(static_cast<std::size_t>(pos - 1));
  return s.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

long INSTR(const std::string& s, std::string_view what, long start) {
  if (start < 1) start = 1;
  // One past the end is still a valid start, where an empty search text is found.
  if (static_cast<std::size_t>(start) > s.size() + 1) return 0;
  auto p = s.find(what, static_cast<std::size_t>(start - 1));
  return p == std::string::npos ? 0 : static_cast<long>(p) + 1;
}

std::string UCASE(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace app
