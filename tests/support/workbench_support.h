// Opening the workbench on a phrase with scripted keys, for the workbench's screen tests.
#pragma once

#include <string>

#include "support/harness.h"

namespace testing_support {

// Sets the phrase, queues the keys and runs the workbench from the phrase menu's way in.
inline void start(Harness& h, const std::string& phrase, const Keys& keys) {
  h.session.phrase = phrase;
  h.keys(keys);
  h.run(app::Step::WorkbenchFromPhraseMenu);
}

}  // namespace testing_support
