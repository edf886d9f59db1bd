// The working folder: its anagram files and the file operations, names found without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Names are code page 437 in the program and UTF-8 on disk. No path is ever added to a name:
// every operation works inside the folder opened at construction. Operations return 0 or the
// program's error number (platform/errors.h).
class Folder {
 public:
  // Opens the folder; "." is the folder the program was started from.
  explicit Folder(const std::string& path = ".");
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  bool is_open() const { return fd_ >= 0; }
  int open_error() const { return open_error_; }

  struct Entry {
    std::string name;           // as on disk, in code page 437
    std::int64_t mtime_ns = 0;  // last change
    std::int64_t size = 0;
    bool exact = true;  // the disk name has a code page 437 form, so it can be opened by name
  };
  // The regular files whose names end in ".ana" in any letter case, in no particular order.
  std::vector<Entry> anagram_files() const;
  int count_anagram_files() const { return static_cast<int>(anagram_files().size()); }

  // The name of an existing entry that equals name without regard to letter case.
  std::optional<std::string> find(std::string_view name) const;

  // Creates or empties the file and writes bytes; with sync the data is on disk on return.
  int write_file(std::string_view name, std::string_view bytes, bool sync) const;
  // Reads a file found without regard to case (53 when there is none), at most limit bytes.
  int read_file(std::string_view name, std::string& bytes, std::size_t limit = SIZE_MAX) const;
  // Appends bytes to the existing file found without regard to case (53 when there is none);
  // the data is on disk on return. When the write fails the file is cut back to its old length.
  int append_file(std::string_view name, std::string_view bytes) const;
  // Renames from to a new name; fails with 58 when to exists in any letter case, and never
  // replaces a file.
  int rename_new(std::string_view from, std::string_view to) const;
  // Puts from in the place of to (found without regard to case) in one atomic step.
  int replace(std::string_view from, std::string_view to) const;
  // Writes bytes to the temporary file temp, on disk before anything is renamed, then moves it
  // to name: as a new file (58 when name exists in any case) or, when replacing, over the old
  // one in one atomic step. On any failure temp is removed and name is as it was.
  int write_through(std::string_view temp, std::string_view name, std::string_view bytes, bool replacing) const;
  // Deletes the file found without regard to case (53 when there is none).
  int remove(std::string_view name) const;
  // Deletes the file of exactly this name, never one that differs only in case; a folder of
  // that name stays.
  int remove_exact(std::string_view name) const;
  // Renames an existing file (found without regard to case) to a new name; 58 when the new name
  // exists in any case, unless it is the same file.
  int rename_existing(std::string_view from, std::string_view to) const;

 private:
  int sync_folder() const;
  // Both names lead to the same file on disk.
  bool same_file(std::string_view a, std::string_view b) const;
  int fd_ = -1;
  int open_error_ = 0;
};

// Letter case folded the way names are compared: A-Z to a-z, every other byte unchanged.
std::string fold_case(std::string_view name);

}  // namespace platform
