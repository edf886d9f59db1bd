// What every platform's working folder shares: the case folding of names, the device names of
// Windows, the pending file's ownership, and the writes made of the staged phases.
#include "platform/folder.h"

#include <array>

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

Status Folder::save_new(std::string_view name, std::string_view bytes) const {
  PendingFile pending = create_temp();
  pending.write(bytes);
  return publish_new(std::move(pending), name);
}

Status Folder::save_replacing(std::string_view name, Match match, std::string_view bytes) const {
  PendingFile pending = create_temp();
  pending.write(bytes);
  return publish_replacing(std::move(pending), name, match);
}

}  // namespace platform
