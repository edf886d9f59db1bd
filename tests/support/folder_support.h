// Helpers for the working folder's tests on every platform.
#pragma once

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "platform/folder.h"
#include "support/harness.h"

namespace testing_support {

inline const platform::Status kOk{};
inline platform::Status failed(platform::Cause cause) { return platform::failure(cause); }

// The names a test of the folder's writes speaks in, taken at once with
// `using namespace testing_support::folder_names;`.
namespace folder_names {
using platform::Cause;
using platform::Folder;
using platform::Match;
using platform::Moment;
using platform::Status;
using testing_support::failed;
using testing_support::kOk;
using testing_support::TempFolder;
}  // namespace folder_names

// A working folder with a victims folder beside it: the files outside, which no write may reach
// and which links point at.
struct VictimFolders {
  TempFolder dir;
  TempFolder victims;

  std::string in_dir(const std::string& name) const { return dir.path() + "/" + name; }
  std::string victim(const std::string& name) const { return victims.path() + "/" + name; }
  // The way from the working folder to a victim, as a link or a typed name would hold it.
  std::string relative_victim(const std::string& name) const {
    return "../" + std::filesystem::path(victims.path()).filename().string() + "/" + name;
  }
};

}  // namespace testing_support
