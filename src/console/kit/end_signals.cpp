// Ending signals: their ProgramEnded, and a flag set by the handlers for the key wait.
#include "console/kit/end_signals.h"

#include <csignal>
#include <string>

#ifndef _WIN32
#include <atomic>
#endif

namespace console {

ProgramEnded ended_by_signal(int sig) {
  if (sig == SIGINT) return ProgramEnded{ProgramEnded::Why::Interrupted, 130, SIGINT};
  return ProgramEnded{ProgramEnded::Why::Signalled, 128 + sig, sig};
}

#ifndef _WIN32
namespace {

// Set by the signal handlers, read by the key wait. It must be a global: a handler has no other
// way to reach the program, and it does nothing else.
std::atomic<int> g_end_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_end_signal(int sig) { note_end_signal(sig); }

}  // namespace

void note_end_signal(int sig) { g_end_signal.store(sig); }

bool end_signal_pending() { return g_end_signal.load() != 0; }

void clear_end_signal() { g_end_signal.store(0); }

void end_on_signal(DebugLog& log) {
  const int sig = g_end_signal.exchange(0);
  if (sig == 0) return;
  log.write("signal " + std::to_string(sig));
  throw ended_by_signal(sig);
}

EndSignalHandlers::EndSignalHandlers() {
  clear_end_signal();
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    struct sigaction sa {};
    sa.sa_handler = on_end_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(kEndSignals[i], &sa, &saved_[i]);
  }
}

EndSignalHandlers::~EndSignalHandlers() {
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &saved_[i], nullptr);
}
#endif

}  // namespace console
