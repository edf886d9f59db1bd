// The working folder: its anagram files and the file operations, safe in a shared or hostile folder.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The moments of a write at which a test may hold one program while others go on.
enum class Moment {
  LockBusy,  // the folder's lock is held by another program: this one is about to wait for it
  CopyMade,  // a file to be written in place: the copy of its old content made, nothing in it yet
  Checked,   // under the lock, everything checked: the next step publishes the write
};

// Told, under the folder's lock, what the file holds now; true when it is still the file the
// caller knows, so that a change made on it stands on what the user saw.
using StillOurs = std::function<bool(std::string_view bytes)>;
// Run under the folder's lock just before a new file is published: any failure it returns
// stops the write (e.g. Cause::FolderFull).
using UnderLock = std::function<Status()>;

class Folder;

// What a program does while a write waits for another program's lock on the folder. Each part
// may be left empty.
struct LockWaiter {
  // Called once the wait has gone on for the notice's time: says what is waited for.
  std::function<void()> notice;
  // Waits at most that long for the user, answering what comes meanwhile (a signal that ends
  // the program unwinds from here); false when the user gives the wait up. Without it the
  // folder sleeps that long.
  std::function<bool(std::chrono::milliseconds)> pause;
  // Called when a wait that was told of is over, whichever way: what notice showed goes.
  std::function<void()> over;
};

// A temporary file of this program, written but not yet in place. Nothing else opens it: an
// unnamed one has no name, a named one ("~tmp-" and 16 random hex digits) was created by this
// program alone, and holds a lock on it while it lives, so that a left-over one (its program was
// killed) is told apart and removed. One that is never put in place is removed when it goes out
// of scope. It must not outlive the Folder that made it.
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
// - Every change (a new file, a rewrite, an append, a case check) is checked and published under
//   the folder's lock, which every program working in the folder takes (flock on POSIX,
//   LockFileEx on Windows): what one program checked no other changes before it has published.
//   The wait for it is bounded; a long one is told through the lock waiter, which may give it up.
// - A replaced file keeps its owner, group and mode; when a new file could not keep them it is
//   written in place instead, after a synced copy of its old content ("~tmp-" and a unique
//   tail, then "-" and the file's name) that puts it back should the program die meanwhile;
//   the copy ends in its length and checksum, and only a whole one is ever put back.
// - A temporary file (is_temporary_name) that no living program holds is left over from a killed
//   one: it is removed (or, with a name after its tail, put back as that file) at start and under
//   the lock. No new name of the user's begins as theirs do (64).
class Folder {
 public:
  // A file larger than this is refused for an append (Cause::TooLarge): the program's own files
  // are a few kilobytes, and an append holds the whole file in memory.
  static constexpr std::size_t kAppendLimit = 16 * 1024 * 1024;

  // How long a write waits for another program's lock before it gives up (Cause::FolderBusy),
  // and after how long of that it calls the wait notice.
  static constexpr std::chrono::milliseconds kLockWait{10000};
  static constexpr std::chrono::milliseconds kLockNotice{700};

  // Opens the folder; "." is the folder the program was started from. The path is in the
  // system's own encoding (on Windows: UTF-8, or the ANSI code page when it is not UTF-8).
  explicit Folder(const std::string& path = ".", TempFiles temp_files = TempFiles::Unnamed);
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  bool is_open() const;

  // What a write does while it waits for another program's lock: a notice after a while, and
  // the user's answers. A wait the user gives up fails as one that went on too long.
  void set_lock_waiter(LockWaiter waiter) { waiter_ = std::move(waiter); }
  // Called at each Moment of a write, for tests that interleave programs step by step.
  void set_test_hook(std::function<void(Moment)> hook) { test_hook_ = std::move(hook); }
  void set_lock_wait(std::chrono::milliseconds wait, std::chrono::milliseconds notice) {
    lock_wait_ = wait;
    lock_notice_ = notice;
  }
  // Removes, under the lock, the temporary files left by killed programs (or puts back the file
  // one stands for); the ones a living program holds stay. It never waits: while another
  // program holds the lock it is put off to the next look at the folder (a listing, a read),
  // and every write does it under the lock anyway.
  void clean_up() const;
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
  // in any letter case, checked under the lock, so that of two programs saving names that
  // differ only in case one gets 58; the last step never replaces. under_lock, when given, may
  // stop it. The pending file is used up.
  Status publish_new(PendingFile&& pending, std::string_view name, const UnderLock& under_lock = {}) const;
  // Syncs the pending file and puts it in the place of name in one atomic step; the old entry of
  // that name (a file keeps its permissions) is replaced, or the name is made. The pending file
  // is used up.
  Status publish_replacing(PendingFile&& pending, std::string_view name, Match match) const;

  // The phases in one call: a save (58 when the name exists in any case) ...
  Status save_new(std::string_view name, std::string_view bytes, const UnderLock& under_lock = {}) const;
  // ... and a file of the program's own that nobody else edits, the listing "dir.dir".
  Status save_replacing(std::string_view name, Match match, std::string_view bytes) const;

  // --- Existing files. ---

  // Reads a regular file, at most limit bytes (read limit + 1 to tell a file that is too large).
  Status read(std::string_view name, Match match, std::string& bytes, std::size_t limit = SIZE_MAX) const;
  // Adds bytes at the end of a regular file: the old content and the new bytes are written to a
  // temporary file that then replaces it, so a failure leaves the file exactly as it was. A file
  // the user may not write (70), or no longer the one still_ours knows (Cause::Changed), stays
  // as it is; both are checked under the lock.
  Status append(std::string_view name, Match match, std::string_view bytes, const StillOurs& still_ours = {}) const;
  // Replaces the content of an existing regular file, under the same checks as append.
  Status rewrite(std::string_view name, Match match, std::string_view bytes, const StillOurs& still_ours = {}) const;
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

  // The platform's halves of the folder's lock: a try that never waits, and the release.
  enum class LockTry { Held, Busy, Unsupported };
  LockTry try_lock() const;
  void unlock() const;
  // The folder's lock as lock() took it, released when it goes.
  class Lock {
   public:
    Lock() = default;
    ~Lock() {
      if (folder_ != nullptr) folder_->unlock();
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    friend class Folder;
    const Folder* folder_ = nullptr;
  };
  Status lock(Lock& held) const;
  void moment(Moment m) const {
    if (test_hook_) test_hook_(m);
  }
  // Reads the file, checks it and hands its new content to change (append, rewrite).
  Status change_file(std::string_view name, Match match, const StillOurs& still_ours,
                     const std::function<std::string(std::string_view)>& change) const;
  // The stale temporary files removed; called with the lock held.
  void clean_stale() const;
  // Whether any name in the folder is a temporary file's, so that a start in a folder with none
  // takes no lock (and on Windows makes no lock file).
  bool holds_temporary_names() const;

  std::unique_ptr<Native> native_;
  int open_error_ = 0;
  TempFiles temp_files_ = TempFiles::Unnamed;
  // A clean-up found the lock held: the next listing or read tries again.
  void clean_up_if_due() const {
    if (clean_up_due_) clean_up();
  }

  LockWaiter waiter_;
  mutable bool clean_up_due_ = false;
  std::function<void(Moment)> test_hook_;
  std::chrono::milliseconds lock_wait_ = kLockWait;
  std::chrono::milliseconds lock_notice_ = kLockNotice;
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

// Whether a name is one the folder gives its own temporary files: "~tmp-" and 16 hexadecimal
// digits, then, for the copy kept while a file is written in place, "-" and that file's name.
// Only such names are ever taken for left-overs and removed.
bool is_temporary_name(std::string_view name);
// Whether a name begins as the temporary files' do ("~tmp-" in any letter case): such names are
// kept for them, and no file of the user's is given one, so that the two never meet.
bool is_kept_for_temporaries(std::string_view name);

}  // namespace platform
