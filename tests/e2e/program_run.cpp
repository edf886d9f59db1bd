// The program run as a command: forked, its pipes read until both close, its status taken.
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace e2e {

Ran run_without_terminal(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // A new session has no controlling terminal, so the child cannot reach the test's own through
    // /dev/tty.
    setsid();
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const auto& [name, value] : env) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    std::vector<std::string> all = {RL_BINARY};
    for (const std::string& a : args) {
      // Takes the place of the pipe set up above; without O_CREAT the file must already exist.
      if (a.starts_with(">")) {
        dup2(open(a.c_str() + 1, O_WRONLY), STDOUT_FILENO);
        continue;
      }
      all.push_back(a);
    }
    // Pointers into the strings of all, taken only once it has stopped growing, since growth could
    // move them.
    std::vector<char*> argv;
    for (std::string& w : all) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(RL_BINARY, argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and unflushed stdio buffers
    // copied from the parent.
    _exit(127);
  }
  // While the parent itself held a write end, read would never report the end of the output.
  close(out[1]);
  close(err[1]);
  Ran r;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&r.out, &r.err};
  // 20 s without a byte: the program hangs, and the test fails on what it has.
  for (int open_pipes = 2; open_pipes > 0 && poll(fds, 2, 20000) > 0;) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        // poll ignores a negative descriptor and zeroes its revents, so a closed pipe is counted
        // once.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // An end by SIGKILL, signal 9, gives 137.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

}  // namespace e2e
