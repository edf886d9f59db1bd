// The working folder: its anagram files and the file operations, safe in a shared or hostile folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace platform {

// How the name given to an operation finds its entry in the folder.
enum class Match {
  AnyCase,  // a name the user typed: the entry whose name equals it without regard to letter case
  Exact,    // a name taken from the listing: exactly that entry, never one that differs in case
};

// Where the folder stages the content of a write before putting it in place.
enum class TempFiles {
  Unnamed,  // an unnamed file (Linux's O_TMPFILE) where the file system allows it, else a named one
  Named,    // always a file of a unique name in the folder
};

class Folder;

// A temporary file of this program, written but not yet in place. Nothing else opens it: an
// unnamed one has no name, a named one ("~tmp-" and 16 random hex digits) was created by this
// program alone. One that is never put in place is removed when it goes out of scope. It must
// not outlive the Folder that made it.
class PendingFile {
 public:
  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&& other) noexcept;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  // Adds bytes at the end. After a failure every later write and the publishing report it.
  Status write(std::string_view bytes);
  // The first failure of the creation or of a write; ok while all went well.
  const Status& status() const { return status_; }

 private:
  friend class Folder;
  PendingFile() = default;
  void discard();

  const Folder* folder_ = nullptr;
  std::intptr_t handle_ = -1;  // a descriptor (POSIX) or a file HANDLE (Windows); -1 when none
  std::string disk_name_;      // empty while the file has no name
  Status status_;
};

// The folder the program works in. Names are code page 437 in the program, and UTF-8 (POSIX) or
// UTF-16 (Windows) on disk; no path is ever added to a name, and a name holding '/' (or, on
// Windows, any character or device name Windows refuses) is refused (64), so every operation
// stays inside the folder opened at construction. One implementation per platform:
// folder_posix.cpp and folder_windows.cpp.
//
// The rules every operation keeps:
// - Nothing outside the folder is ever written, truncated, deleted or renamed. No existing path
//   is opened for writing: every write goes to a temporary file of this program's own, synced to
//   disk, then moved into place, so a hard link's other names keep their old content.
// - A symbolic link is never followed and is not an anagram file: it is not counted nor listed,
//   and reading or appending it fails with Cause::Link (Cause::BrokenLink when it leads nowhere or
//   round in a circle). Rewriting, deleting or renaming act on the link's own name, never on
//   where it leads.
// - Only regular files are read, opened without blocking: a FIFO, device, socket or folder fails
//   at once with Cause::NotRegularFile and is left as it is.
// - A name looked up with Match::AnyCase prefers a regular file: "prova" finds "Prova.ana" even
//   beside a link or FIFO called "prova.ana". A new name is refused with 58 when any entry
//   already has it in any letter case.
// - Every failure comes back as a Status: the program's number and its cause. A folder deleted
//   while the program runs gives Cause::FolderGone (75), never 53.
class Folder {
 public:
  // A file larger than this is refused for an append (Cause::TooLarge): the program's own files
  // are a few kilobytes, and an append holds the whole file in memory.
  static constexpr std::size_t kAppendLimit = 16 * 1024 * 1024;

  // Opens the folder; "." is the folder the program was started from. The path is in the
  // system's own encoding (on Windows: UTF-8, or the ANSI code page when it is not UTF-8).
  explicit Folder(const std::string& path = ".", TempFiles temp_files = TempFiles::Unnamed);
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  bool is_open() const;
  int open_error() const { return open_error_; }
  // Ok, or the failure of the opening, or Cause::FolderGone once the folder has been deleted.
  Status check() const;

  struct Entry {
    std::string name;           // as on disk, in code page 437
    std::int64_t mtime_ns = 0;  // last change
    std::int64_t size = 0;
    bool exact = true;  // the disk name has a code page 437 form, so it can be opened by name
  };
  // The regular files whose names end in ".ana" in any letter case, in no particular order;
  // symbolic links are not among them.
  std::vector<Entry> anagram_files() const;
  int count_anagram_files() const { return static_cast<int>(anagram_files().size()); }

  // The name of an existing entry, of any kind, that equals name without regard to letter case.
  std::optional<std::string> find(std::string_view name) const;

  // --- Writing, in phases: create_temp, write, then publish_new or publish_replacing. ---

  // A new temporary file in this folder; its status() says whether it could be made.
  PendingFile create_temp() const;
  // Syncs the pending file and gives it name as a new file: 58 when an entry of that name exists
  // in any letter case, and the last step is atomic and never replaces (a file of the same name
  // made meanwhile by another program wins, and this one gets 58). The pending file is used up.
  Status publish_new(PendingFile&& pending, std::string_view name) const;
  // Syncs the pending file and puts it in the place of name in one atomic step; the old entry of
  // that name (a file keeps its permissions) is replaced, or the name is made. The pending file
  // is used up.
  Status publish_replacing(PendingFile&& pending, std::string_view name, Match match) const;

  // The phases in one call: a save (58 when the name exists in any case) ...
  Status save_new(std::string_view name, std::string_view bytes) const;
  // ... and a rewrite of a tied file, a text export or the listing "dir.dir".
  Status save_replacing(std::string_view name, Match match, std::string_view bytes) const;

  // --- Existing files. ---

  // Reads a regular file, at most limit bytes (read limit + 1 to tell a file that is too large).
  Status read(std::string_view name, Match match, std::string& bytes, std::size_t limit = SIZE_MAX) const;
  // Adds bytes at the end of a regular file: the old content and the new bytes are written to a
  // temporary file that then replaces it, so a failure leaves the file exactly as it was. A file
  // the user may not write (70), or changed by another program all the while, stays as it is.
  Status append(std::string_view name, Match match, std::string_view bytes) const;
  // Deletes the entry's name (a link, not what it leads to); a folder of that name stays.
  Status erase(std::string_view name, Match match) const;
  // Gives an entry a new name: 58 when another entry has the new name in any letter case; only
  // the file itself may take a new spelling of its own name. Never replaces anything.
  Status rename(std::string_view from, Match match, std::string_view to) const;

 private:
  friend class PendingFile;
  // The platform's half: the folder's handle and the operations on names that the public ones
  // are made of (folder_posix.cpp, folder_windows.cpp).
  struct Native;

  // Syncs the pending file's bytes to disk.
  Status prepare(PendingFile& pending) const;

  std::unique_ptr<Native> native_;
  int open_error_ = 0;
  TempFiles temp_files_ = TempFiles::Unnamed;
};

// Letter case folded the way names are compared: A-Z to a-z, every other byte unchanged.
std::string fold_case(std::string_view name);

// Whether a name (code page 437) is one of the device names Windows reserves: CON, PRN, AUX,
// NUL, COM1-COM9 or LPT1-LPT9 in any letter case, whatever follows a dot. The same answer on
// every platform, so that it can be tested anywhere.
bool is_windows_device_name(std::string_view name);

// Whether this system cannot hold a file of that name: a Windows device name on Windows; none on
// POSIX. The name check refuses it as the user types it.
bool is_reserved_name(std::string_view name);

}  // namespace platform
