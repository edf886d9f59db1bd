// The program's name and version as it shows them; the number comes from the build, where
// CMakeLists.txt's project() gives it once for the program, its package and its manual page.
#pragma once

#include <string>
#include <algorithm>
#include <string_view>

namespace app {

inline constexpr std::string_view kVersion = RL_VERSION;

// "ROTALETTERINO V 1.4": the title of the program's window and what --version prints.
inline std::string name_and_version() { return "ROTALETTERINO V " + std::string(kVersion); }

// The start screen's banner, the name spaced out, in its 50 columns.
inline std::string banner() {
  std::string line = "        R O T A L E T T E R I N O  V " + std::string(kVersion);
  line.resize(std::max<std::size_t>(line.size(), 50), ' ');
  return line;
}

}  // namespace app
