// The signals that end the program, as every backend answers them: which ProgramEnded a signal
// stands for, and (on POSIX) the handlers that note one for the key wait to act on.
#pragma once

#ifndef _WIN32
#include <csignal>
#include <iterator>
#endif

#include "console/console.h"
#include "console/kit/debug_log.h"

namespace console {

// The end a signal asks for: SIGINT, as CTRL+C, an interrupt (exit status 130); any other 128
// plus its number.
ProgramEnded ended_by_signal(int sig);

#ifndef _WIN32
// Notes an ending signal; safe in a signal handler, which has no other way to reach the program.
void note_end_signal(int sig);
// Whether an ending signal was noted and not yet acted on.
bool end_signal_pending();
// Forgets a noted signal, as a new run starts.
void clear_end_signal();
// Acts on a noted signal: logs it and unwinds to main with the end it asks for.
void end_on_signal(DebugLog& log);

// The signals that end the program wherever it runs on POSIX.
inline constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Handlers that note SIGINT, SIGTERM and SIGHUP, in place of the ones before (SDL's, the
// default's), put back on every way out.
class EndSignalHandlers {
 public:
  EndSignalHandlers();
  ~EndSignalHandlers();
  EndSignalHandlers(const EndSignalHandlers&) = delete;
  EndSignalHandlers& operator=(const EndSignalHandlers&) = delete;

 private:
  struct sigaction saved_[std::size(kEndSignals)] {};
};
#endif

}  // namespace console
