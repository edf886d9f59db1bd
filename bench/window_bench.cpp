// The window's figures: launch to the first frame shown, and what an idle window costs between
// blinks, in processor time and in requests to the X server.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using EnvChanges = std::map<std::string, std::optional<std::string>>;  // nothing: unset

long long monotonic_us() {
  timespec ts{};
  // The log uses the same clock and unit, so its times can be subtracted from these. For example,
  // 2 s and 500000 ns give 2000500.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

pid_t spawn(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& cwd = "",
            int keep_fd = -1) {
  const pid_t pid = ::fork();
  // The parent returns here with the child's id, or -1 if the fork failed. Everything below runs
  // in the child and ends in exec or _exit.
  if (pid != 0) return pid;
  // The standard streams go to /dev/null, so a child's messages cannot mix with the printed table.
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, 0);
  ::dup2(null, 1);
  ::dup2(null, 2);
  // Clears the close-on-exec flag so that the descriptor is still open in the new program.
  if (keep_fd >= 0) ::fcntl(keep_fd, F_SETFD, 0);
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
  for (const auto& [name, value] : env) {
    // A value replaces an inherited one, and an empty optional removes the variable. This happens
    // after the fork, so the benchmark's own environment is unchanged.
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
  }
  // execvp needs an array ended by a null pointer. The pointers borrow the strings in argv, which
  // outlive the call.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

void stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

bool on_path(const std::string& tool) {
  const char* path = std::getenv("PATH");
  // An unset PATH is read as an empty one, so no folder is tried and the answer is false.
  std::istringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (::access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string file_text(const std::string& path) {
  // A file that cannot be opened gives an empty string. The loops that wait for a first frame rely
  // on this while the log does not exist yet.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The times (CLOCK_MONOTONIC, µs) of the frames the program logged.
std::vector<long long> frames(const std::string& log) {
  std::vector<long long> out;
  std::istringstream in(file_text(log));
  for (std::string line; std::getline(in, line);) {
    // Only lines that begin with the word count, and substr(6) skips it and its blank: "frame
    // 1234567" gives 1234567.
    if (line.rfind("frame ", 0) == 0) out.push_back(std::stoll(line.substr(6)));
  }
  return out;
}

// Processor time of every thread alive (ns, from schedstat) and their context switches: a
// switch is a wake-up for a process that sleeps between them.
struct Usage {
  long long cpu_ns = 0;
  long long switches = 0;
};
Usage usage(pid_t pid) {
  Usage u;
  const std::string task_dir = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  // With the error code, a process that is already gone yields an empty listing and zero totals
  // instead of an exception.
  for (const auto& task : std::filesystem::directory_iterator(task_dir, ec)) {
    std::istringstream sched(file_text(task.path() / "schedstat"));
    long long ns = 0;
    // The first field of schedstat is the time spent on the processor, and the rest is ignored.
    sched >> ns;
    u.cpu_ns += ns;
    std::istringstream status(file_text(task.path() / "status"));
    for (std::string line; std::getline(status, line);) {
      // Matches both the voluntary and the nonvoluntary line, so 150 and 3 add 153.
      if (line.find("ctxt_switches:") != std::string::npos) u.switches += std::stoll(line.substr(line.find(':') + 1));
    }
  }
  return u;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Idle {
  double cpu_percent = 0;
  double wakeups_per_s = 0;
  double frames_per_s = 0;
};

Idle measure_idle(pid_t pid, const std::string& log, std::chrono::seconds span) {
  // The counters are running totals, so the idle cost is the difference between two readings. With
  // 50000000 ns used over 10 s, the share is 0.05 / 10 * 100 = 0.5 % of one processor.
  const Usage a = usage(pid);
  const std::size_t f0 = frames(log).size();
  std::this_thread::sleep_for(span);
  const Usage b = usage(pid);
  const std::size_t f1 = frames(log).size();
  const double s = static_cast<double>(span.count());
  return {static_cast<double>(b.cpu_ns - a.cpu_ns) / 1e9 / s * 100, static_cast<double>(b.switches - a.switches) / s,
          static_cast<double>(f1 - f0) / s};
}

// An X server of the benchmark's own, on a display number it picks itself.
struct Xvfb {
  pid_t pid = -1;
  std::string display;
  Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // The server picks a free display and writes its number to the pipe. The parent then closes
    // its own write end, so a server that dies shows up as end of file rather than a full wait.
    pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, {},
                "", fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      char ch = 0;
      // Reads one byte at a time up to the newline, so "99" and a newline become ":99" below. End
      // of file or 10 s of silence also ends the loop.
      if (::read(fds[0], &ch, 1) != 1 || ch == '\n') break;
      number += ch;
    }
    ::close(fds[0]);
    // The display stays empty if no number came, and main takes that as a failed start.
    if (!number.empty()) display = ":" + number;
  }
  ~Xvfb() {
    // The guard matters because kill with -1 would signal every process the user may signal.
    if (pid > 0) stop(pid);
  }
};

// ENTER on the start menu, typed by xdotool once the window is there.
void to_phrase_prompt(const std::string& display) {
  const pid_t k = spawn({"xdotool", "search", "--sync", "--name", "ROTALETTERINO V 1.4", "windowfocus", "--sync", "key",
                         "Return"},
                        {{"DISPLAY", display}});
  ::waitpid(k, nullptr, 0);
}

// Requests to the X server as xtrace logs them: their bytes and their number.
struct Requests {
  long long bytes = 0;
  long long count = 0;
};
Requests requests_in(const std::string& log) {
  Requests r;
  std::istringstream in(file_text(log));
  for (std::string line; std::getline(in, line);) {
    // 000:<:0001: 20: Request(98): QueryExtension name='BIG-REQUESTS'
    const std::size_t at = line.find(": Request(");
    if (at == std::string::npos || at == 0) continue;
    const std::size_t size = line.rfind(':', at - 1);
    if (size == std::string::npos) continue;
    r.bytes += std::stoll(line.substr(size + 1, at - size - 1));
    ++r.count;
  }
  return r;
}

// A display number nobody listens on, for xtrace's own.
std::string free_display() {
  for (int n = 90; n < 200; ++n) {
    const std::string number = std::to_string(n);
    const bool taken =
        std::filesystem::exists("/tmp/.X11-unix/X" + number) || std::filesystem::exists("/tmp/.X" + number + "-lock");
    if (!taken) return ":" + number;
  }
  return "";
}

// What the program asks of the X server in its first seconds, watched by xtrace with the
// extensions hidden (-e: no MIT-SHM, so the pixels travel in the requests, as over a remote
// connection); on the phrase prompt, reached with xdotool, when prompt is set.
Requests traced(const std::string& display, const EnvChanges& env, const std::filesystem::path& work, int seconds,
                bool prompt) {
  const std::string proxy = free_display();
  const std::string dir = (work / ("xtrace-" + std::to_string(seconds) + (prompt ? "-prompt" : ""))).string();
  const std::string log = dir + ".log";
  std::filesystem::create_directories(dir);
  std::filesystem::remove(log);  // xtrace adds to a log that is there
  const pid_t pid = spawn({"timeout", "-s", "INT", std::to_string(seconds), "xtrace", "-n", "-e", "-d", display, "-D",
                           proxy, "-o", log, "--", "env", "DISPLAY=" + proxy, RL_BINARY, "--window"},
                          env, dir);
  if (prompt) {
    std::this_thread::sleep_for(1500ms);
    to_phrase_prompt(display);
  }
  ::waitpid(pid, nullptr, 0);
  return requests_in(log);
}

// Bytes and requests a second while the screen sits idle: the difference between a run of 14 s
// and one of 4 s, which have the same start.
struct Rate {
  double bytes_per_s = 0;
  double requests_per_s = 0;
};
Rate idle_requests(const std::string& display, const EnvChanges& env, const std::filesystem::path& work, bool prompt) {
  const Requests short_run = traced(display, env, work, 4, prompt);
  const Requests long_run = traced(display, env, work, 14, prompt);
  return {static_cast<double>(long_run.bytes - short_run.bytes) / 10,
          static_cast<double>(long_run.count - short_run.count) / 10};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const auto idle_span = std::chrono::seconds(argc > 2 ? std::max(1, std::atoi(argv[2])) : 10);
  const auto work = std::filesystem::temp_directory_path() / ("rl-window-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(work);

  std::optional<Xvfb> x;
  EnvChanges env = {{"SDL_AUDIODRIVER", "dummy"}, {"WAYLAND_DISPLAY", std::nullopt}};
  if (on_path("Xvfb")) {
    x.emplace();
    if (x->display.empty()) {
      std::fputs("Xvfb did not start\n", stderr);
      return 1;
    }
    env["DISPLAY"] = x->display;
    env["SDL_VIDEODRIVER"] = std::nullopt;
    std::printf("X server: Xvfb %s, 1600x1000x24\n", x->display.c_str());
  } else {
    env["SDL_VIDEODRIVER"] = "offscreen";
    std::puts("Xvfb not found (Debian: xvfb): SDL's offscreen driver, which shows nothing");
  }

  // Launch to the first frame: from just before the fork to the program's log of its first
  // present (both read CLOCK_MONOTONIC). One run first warms the caches and is not counted.
  std::vector<double> startup_ms;
  for (int run = 0; run <= runs; ++run) {
    const std::string dir = (work / ("run" + std::to_string(run))).string();
    const std::string log = dir + ".log";
    std::filesystem::create_directories(dir);
    EnvChanges e = env;
    e["RL_DEBUG_LOG"] = log;
    const long long t0 = monotonic_us();
    const pid_t pid = spawn({RL_BINARY, "--window"}, e, dir);
    std::vector<long long> f;
    for (int i = 0; i < 10000 && (f = frames(log)).empty(); ++i) std::this_thread::sleep_for(200us);
    stop(pid);
    if (f.empty()) {
      std::fputs("the program showed no frame\n", stderr);
      return 1;
    }
    if (run > 0) startup_ms.push_back(static_cast<double>(f.front() - t0) / 1000);
  }
  std::sort(startup_ms.begin(), startup_ms.end());

  // Idle: the start screen (its banner blinks, the cursor is hidden), then the phrase prompt
  // (its cursor blinks too), each left alone for a while.
  const std::string dir = (work / "idle").string();
  const std::string log = dir + ".log";
  std::filesystem::create_directories(dir);
  EnvChanges e = env;
  e["RL_DEBUG_LOG"] = log;
  const pid_t pid = spawn({RL_BINARY, "--window"}, e, dir);
  while (frames(log).empty()) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(2s);  // past the start-up beep's audio device
  const Idle start = measure_idle(pid, log, idle_span);
  std::optional<Idle> prompt;
  if (x && on_path("xdotool")) {
    to_phrase_prompt(x->display);
    std::this_thread::sleep_for(1s);
    prompt = measure_idle(pid, log, idle_span);
  }
  stop(pid);

  std::optional<Rate> start_requests, prompt_requests;
  if (x && on_path("xtrace") && on_path("timeout")) {
    start_requests = idle_requests(x->display, env, work, false);
    if (on_path("xdotool")) prompt_requests = idle_requests(x->display, env, work, true);
  }
  std::filesystem::remove_all(work);

  std::printf("\n| figure | value |\n|---|---:|\n");
  std::printf("| launch to first frame, median of %d (min / max) | %.1f ms (%.1f / %.1f) |\n", runs, median(startup_ms),
              startup_ms.front(), startup_ms.back());
  const auto row = [&](const char* what, const Idle& i) {
    std::printf("| idle, %s: processor / wake-ups / frames per second | %.2f %% / %.1f / %.1f |\n", what, i.cpu_percent,
                i.wakeups_per_s, i.frames_per_s);
  };
  row("start screen (blinking banner)", start);
  if (prompt) row("phrase prompt (blinking cursor too)", *prompt);
  const auto x_row = [&](const char* what, const Rate& r) {
    std::printf("| to the X server (xtrace -e), idle %s: bytes / requests per second | %.0f B / %.1f |\n", what,
                r.bytes_per_s, r.requests_per_s);
  };
  if (start_requests) x_row("start screen", *start_requests);
  if (prompt_requests) x_row("phrase prompt", *prompt_requests);
  if (!prompt) std::puts("(the phrase prompt needs Xvfb and xdotool)");
  if (!start_requests) std::puts("(the bytes to the X server need Xvfb and xtrace)");
  return 0;
}
