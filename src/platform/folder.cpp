// What every platform's working folder shares: the case folding of names, the device names of
// Windows, the pending file's ownership, the bounded wait for the folder's lock, and the writes
// made of the staged phases.
#include "platform/folder.h"

#include <algorithm>
#include <array>
#include <thread>

namespace platform {

std::string fold_case(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool is_windows_device_name(std::string_view name) {
  // What follows the first dot does not count, nor blanks before it: "nul.ana" and "CON .txt"
  // are the devices too.
  std::string base = fold_case(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};
  for (std::string_view d : kDevices) {
    if (base == d) return true;
  }
  if (base.size() != 4 || !(base.starts_with("com") || base.starts_with("lpt"))) return false;
  const auto digit = static_cast<unsigned char>(base[3]);
  // 1-9, and the superscript two (0xFD in code page 437), which Windows takes for a digit here.
  return (digit >= '1' && digit <= '9') || digit == 0xFD;
}

namespace {
constexpr std::string_view kTempPrefix = "~tmp-";
constexpr std::size_t kTempTail = 16;
}  // namespace

bool is_temporary_name(std::string_view name) {
  if (name.size() < kTempPrefix.size() + kTempTail || !name.starts_with(kTempPrefix)) return false;
  const std::string_view tail = name.substr(kTempPrefix.size(), kTempTail);
  const bool hex = std::all_of(tail.begin(), tail.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  if (!hex) return false;
  const std::string_view rest = name.substr(kTempPrefix.size() + kTempTail);
  return rest.empty() || (rest.size() > 1 && rest.front() == '-');
}

bool is_kept_for_temporaries(std::string_view name) {
  return fold_case(name.substr(0, kTempPrefix.size())) == kTempPrefix;
}

// A pending file moves with its ownership: the one moved from holds nothing to discard.
PendingFile::PendingFile(PendingFile&& other) noexcept
    : folder_(other.folder_), handle_(other.handle_), disk_name_(std::move(other.disk_name_)), status_(other.status_) {
  other.folder_ = nullptr;
  other.handle_ = -1;
  other.disk_name_.clear();
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
  if (this != &other) {
    discard();
    folder_ = other.folder_;
    handle_ = other.handle_;
    disk_name_ = std::move(other.disk_name_);
    status_ = other.status_;
    other.folder_ = nullptr;
    other.handle_ = -1;
    other.disk_name_.clear();
  }
  return *this;
}

PendingFile::~PendingFile() { discard(); }

Status Folder::save_new(std::string_view name, std::string_view bytes, const UnderLock& under_lock) const {
  PendingFile pending = create_temp();
  pending.write(bytes);
  return publish_new(std::move(pending), name, under_lock);
}

// Tries again every few milliseconds: the lock is held only for the checks and the rename of
// one write, and a program that holds it long is stuck (or held in a test) and told of.
Status Folder::lock(Lock& held) const {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // The notice goes on every way out, an end of the program unwinding through the pause too.
  struct Told {
    const LockWaiter& waiter;
    bool told = false;
    ~Told() {
      if (told && waiter.over) waiter.over();
    }
  } told{waiter_};
  constexpr std::chrono::milliseconds kRetry{5};
  for (bool first = true;; first = false) {
    switch (try_lock()) {
      case LockTry::Held:
        held.folder_ = this;
        clean_stale();
        clean_up_due_ = false;
        return {};
      case LockTry::Unsupported:
        // A file system without locks (some network ones): the writes go on as they would alone.
        return {};
      case LockTry::Busy: break;
    }
    if (first) moment(Moment::LockBusy);
    const auto waited = Clock::now() - start;
    if (waited >= lock_wait_) return failure(Cause::FolderBusy);
    if (!told.told && waited >= lock_notice_) {
      told.told = true;
      if (waiter_.notice) waiter_.notice();
    }
    if (!waiter_.pause) {
      std::this_thread::sleep_for(kRetry);
    } else if (!waiter_.pause(kRetry)) {
      return failure(Cause::FolderBusy);
    }
  }
}

void Folder::clean_up() const {
  clean_up_due_ = false;
  if (!holds_temporary_names()) return;
  switch (try_lock()) {
    case LockTry::Held:
      clean_stale();
      unlock();
      break;
    case LockTry::Busy:
      // Another program is writing: the start goes on, and the clean-up comes later.
      clean_up_due_ = true;
      break;
    case LockTry::Unsupported: break;
  }
}

Status Folder::append(std::string_view name, Match match, std::string_view bytes, const StillOurs& still_ours) const {
  return change_file(name, match, still_ours, [bytes](std::string_view old) { return std::string(old) + std::string(bytes); });
}

Status Folder::rewrite(std::string_view name, Match match, std::string_view bytes, const StillOurs& still_ours) const {
  return change_file(name, match, still_ours, [bytes](std::string_view) { return std::string(bytes); });
}

Status Folder::save_replacing(std::string_view name, Match match, std::string_view bytes) const {
  PendingFile pending = create_temp();
  pending.write(bytes);
  return publish_replacing(std::move(pending), name, match);
}

}  // namespace platform
