// The program run as a command with no terminal at all, its output and errors caught whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Ran {
  int status = -1;  // the exit status, or 128 plus the signal that ended it
  std::string out, err;
};

// Runs the program in a session of its own, standard input from /dev/null, standard output and
// error into pipes (standard output into a file for an argument ">FILE", as a shell would).
// env is set in its environment; an empty value unsets.
Ran run_without_terminal(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace e2e
