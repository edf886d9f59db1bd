// Child processes for the window tests: a program run with its output read, a tool looked up on
// PATH, and an X server (Xvfb) of the test's own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace window_test {

using namespace std::chrono_literals;

using EnvChanges = std::map<std::string, std::optional<std::string>>;  // nothing: unset

struct Child {
  pid_t pid = -1;
  int out = -1;  // standard output and error, together
};

inline Child spawn(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& cwd = "",
                   int keep_fd = -1) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A test that dies (Xlib's default error handler ends the process) takes its children along.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    if (keep_fd >= 0) ::fcntl(keep_fd, F_SETFD, 0);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    for (const auto& [name, value] : env) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  return {pid, pipe_fds[0]};
}

// Waits for the child to end, reading what it writes; its exit code, or nothing when it is still
// running after the time given (it is then killed).
inline std::optional<int> finish(Child& c, std::string& output, std::chrono::milliseconds limit = 20s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  std::optional<int> code;
  for (;;) {
    pollfd p{c.out, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      char buf[4096];
      const ssize_t n = ::read(c.out, buf, sizeof buf);
      if (n > 0) output.append(buf, static_cast<std::size_t>(n));
    }
    int status = 0;
    if (::waitpid(c.pid, &status, WNOHANG) == c.pid) {
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > until) {
      ::kill(c.pid, SIGKILL);
      ::waitpid(c.pid, nullptr, 0);
      break;
    }
  }
  ::close(c.out);
  return code;
}

inline std::optional<int> run(const std::vector<std::string>& argv, const EnvChanges& env, std::string& output,
                              std::chrono::milliseconds limit = 20s) {
  Child c = spawn(argv, env);
  return finish(c, output, limit);
}

inline bool on_path(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (::access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// An X server of the test's own on a display number it picks itself; stopped at the end.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                    {}, "", fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      char ch = 0;
      if (::read(fds[0], &ch, 1) != 1 || ch == '\n') break;
      number += ch;
    }
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb() {
    if (server_.pid <= 0) return;
    ::kill(server_.pid, SIGTERM);
    std::string ignored;
    finish(server_, ignored, 5s);
  }
  const std::string& display() const { return display_; }

 private:
  Child server_;
  std::string display_;
};

}  // namespace window_test
