// Placeholder until the terminal backend lands.
#include "console/terminal_console.h"

#include <cstdio>

namespace console {

int run_in_terminal(const std::function<int(Console&)>&) {
  std::fputs("rotaletterino: the terminal console is not built yet\n", stderr);
  return 1;
}

}  // namespace console
