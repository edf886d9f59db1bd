// Opening the workbench on a phrase with scripted keys, for the workbench's screen tests.
#pragma once

#include <string>

#include "support/harness.h"

namespace testing_support {

// Sets the phrase, queues the keys and runs the workbench from a menu's way in; how the run ended.
inline app::RunResult start(Harness& h, const std::string& phrase, const Keys& keys) {
  h.session.list.phrase = phrase;
  h.keys(keys);
  return h.run(session::step::Workbench{});
}

}  // namespace testing_support
