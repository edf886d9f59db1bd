// The debug log every backend writes when RL_DEBUG_LOG names a file: keys, signals, frames.
#pragma once

#include <cstdio>
#include <string>

#include "console/keys.h"

namespace console {

// A readable name for a key, for the debug log ("F1", "CTRL+LEFT", "'a'", "0x8A").
std::string key_name(Key key);

// The debug log that RL_DEBUG_LOG names, opened to append: a regular file only, never reached
// through a symbolic link (nor a FIFO, whose open would wait). Null when unset or refused.
std::FILE* open_debug_log();

// The debug log of one run, closed with it; off when RL_DEBUG_LOG is unset or refused.
class DebugLog {
 public:
  DebugLog() : file_(open_debug_log()) {}
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Whether lines are written: a caller that builds a costly line asks first.
  bool on() const { return file_ != nullptr; }
  // One line, flushed at once, so that a log of a run that crashed holds everything before.
  void write(const std::string& line);

 private:
  std::FILE* file_;
};

}  // namespace console
