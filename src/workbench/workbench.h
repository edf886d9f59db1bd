// The anagram workbench on screen: its ways in and the key loop, which ends in the completion
// screen, the phrase screen, the phrase editor or a restart.
#pragma once

#include <span>

#include "session/program.h"
#include "session/screen_runner.h"
#include "workbench_model/model.h"

namespace workbench {

// The workbench while it is open, which its keys act on.
struct Bench;
using BenchKeys = std::span<const session::KeyRow<Bench, session::Step>>;

// The keys of a mode: its key box's rows, in their order and exact text, the two pages beside
// the box, and F1.
BenchKeys workbench_keys(workbench_model::Mode mode);

// The way in: from a menu, a full list is dropped and the phrase screen shown instead; then a
// fresh anagram on the phrase, or the partial entry the step carries, and the keys.
session::Step enter_workbench(session::Program& p, const session::step::Workbench& way);

}  // namespace workbench
