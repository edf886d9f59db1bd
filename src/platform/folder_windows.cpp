// The working folder on Windows: wide names under the folder's own path, named temporary files,
// moves that never replace or replace in one step, LockFileEx on a lock file of the program's own.
#include "platform/folder.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>

#include "console/cp437.h"
#include "platform/system_path_windows.h"

namespace platform {

namespace {

// Codes of winerror.h that MinGW's headers lack.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
constexpr DWORD kErrorStoppedOnSymlink = 681;

std::wstring to_disk(std::string_view cp437_name) {
  const std::u16string wide = console::cp437_to_utf16(cp437_name);
  return std::wstring(wide.begin(), wide.end());
}
std::string from_disk(std::wstring_view wide_name) {
  return console::utf16_to_cp437(std::u16string_view(reinterpret_cast<const char16_t*>(wide_name.data()), wide_name.size()));
}
// The disk name has a code page 437 form that leads back to it.
bool has_exact_form(std::wstring_view wide_name) { return to_disk(from_disk(wide_name)) == wide_name; }

bool ends_with_ana(std::string_view name) {
  if (name.size() < 4) return false;
  return fold_case(name.substr(name.size() - 4)) == ".ana";
}

// One name Windows holds as it is, inside the folder: no separator, none of the characters it
// refuses, no device name, and no blank or dot at the end, which Windows would quietly drop.
bool valid_disk_name(std::string_view name, std::wstring_view disk) {
  // 255 UTF-16 units: the longest name of one entry on NTFS and FAT.
  if (disk.empty() || disk == L"." || disk == L".." || disk.size() > 255) return false;
  if (disk.find_first_of(L"<>:\"/\\|?*") != std::wstring_view::npos) return false;
  if (disk.back() == L' ' || disk.back() == L'.') return false;
  return !is_windows_device_name(name);
}

// Two names alike without regard to letter case, as Windows compares file names.
bool same_in_any_case(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// A symbolic link or a junction: an entry that stands for another path. Other reparse points
// (OneDrive's files kept online, deduplicated files) are the files themselves.
bool is_link(DWORD attributes, DWORD reparse_tag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparse_tag);
}

struct DiskEntry {
  std::wstring name;
  DWORD attributes = 0;
  DWORD reparse_tag = 0;
  std::int64_t size = 0;
  FILETIME written{};

  bool link() const { return is_link(attributes, reparse_tag); }
  bool folder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool regular() const { return !link() && !folder() && (attributes & FILE_ATTRIBUTE_DEVICE) == 0; }
};

// FILETIME counts 100 ns from 1601; the program's times count nanoseconds from 1970.
std::int64_t unix_ns(FILETIME t) {
  const std::int64_t ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  return (ticks - 116444736000000000LL) * 100;
}

// A temporary name no other program picks: 64 random bits; one that stands for a file on its
// way to a new name carries that name after them, so that it can be put back.
std::wstring temp_disk_name(std::wstring_view stands_for = {}) {
  static std::atomic<std::uint64_t> counter{0};
  std::random_device random;
  std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
  bits ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ULL;
  bits ^= (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40) ^ counter++;
  wchar_t text[32];
  std::swprintf(text, std::size(text), L"~tmp-%016llx", static_cast<unsigned long long>(bits));
  if (stands_for.empty()) return text;
  return std::wstring(text) + L"-" + std::wstring(stands_for);
}

constexpr std::wstring_view kTempPrefix = L"~tmp-";
constexpr std::size_t kTempTail = 16;

// The name a left-over temporary file stands for: what follows "~tmp-", 16 hex digits and "-".
std::wstring_view stood_for(std::wstring_view temp) {
  if (temp.size() <= kTempPrefix.size() + kTempTail + 1 || temp[kTempPrefix.size() + kTempTail] != L'-') return {};
  return temp.substr(kTempPrefix.size() + kTempTail + 1);
}

// The file every program working in the folder locks while it checks and publishes a change.
constexpr std::wstring_view kLockName = L"~lock";

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

// The error of the failed write, or 0.
DWORD write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return GetLastError();
    bytes.remove_prefix(written);
  }
  return 0;
}

// The error of the failed read, or 0; stops at limit bytes.
DWORD read_up_to(HANDLE file, std::string& bytes, std::size_t limit) {
  char buf[65536];
  while (bytes.size() < limit) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min(sizeof buf, limit - bytes.size()));
    if (!ReadFile(file, buf, want, &got, nullptr)) return GetLastError();
    if (got == 0) break;
    bytes.append(buf, got);
  }
  return 0;
}

HANDLE as_handle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

// --- The folder's own half. ---

struct Folder::Native {
  enum class Doing { Look, Change, Stage };

  // Held open without FILE_SHARE_DELETE: nobody can delete or rename the folder while the
  // program works in it, so the names built on its path always lead into this folder.
  HANDLE dir = INVALID_HANDLE_VALUE;
  std::wstring path;  // "\\?\C:\...\": Windows takes every name under it as it is, CON included
  HANDLE lock = INVALID_HANDLE_VALUE;  // the lock file, open while the lock is held

  std::wstring full(std::wstring_view disk) const { return path + std::wstring(disk); }

  bool gone() const {
    FILE_STANDARD_INFO info{};
    if (dir == INVALID_HANDLE_VALUE) return false;
    return GetFileInformationByHandleEx(dir, FileStandardInfo, &info, sizeof info) && info.DeletePending;
  }

  Status fail(DWORD e, Doing doing) const {
    if (gone()) return failure(Cause::FolderGone);
    switch (e) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_DELETE_PENDING:
        // Only a name the user asked for is "not found"; a vanished temporary file is not that.
        return failure(doing == Doing::Stage ? Cause::Other : Cause::NotFound);
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS: return failure(Cause::AlreadyExists);
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
      case kErrorDiskQuotaExceeded: return failure(Cause::DiskFull);
      case ERROR_WRITE_PROTECT: return failure(Cause::ReadOnlyFolder);
      // Another program holding the file open: what DOS too reported as "permission denied".
      case ERROR_ACCESS_DENIED:
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION: return failure(Cause::PermissionDenied);
      case ERROR_TOO_MANY_OPEN_FILES: return failure(Cause::TooManyFiles);
      case ERROR_INVALID_NAME:
      case ERROR_BAD_PATHNAME:
      case ERROR_FILENAME_EXCED_RANGE: return failure(Cause::BadName);
      case ERROR_CRC:
      case ERROR_READ_FAULT:
      case ERROR_WRITE_FAULT:
      case ERROR_GEN_FAILURE:
      case ERROR_NOT_READY:
      case ERROR_SECTOR_NOT_FOUND:
      case ERROR_IO_DEVICE: return failure(Cause::DeviceIo);
      case ERROR_CANT_RESOLVE_FILENAME:
      case kErrorStoppedOnSymlink: return failure(Cause::BrokenLink);
      default: return failure(Cause::Other);
    }
  }

  std::vector<DiskEntry> entries() const {
    std::vector<DiskEntry> out;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileExW(full(L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return out;
    do {
      const std::wstring_view name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const bool reparse = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      out.push_back(DiskEntry{std::wstring(name), data.dwFileAttributes, reparse ? data.dwReserved0 : 0,
                              static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                                        data.nFileSizeLow),
                              data.ftLastWriteTime});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return out;
  }

  std::optional<DiskEntry> entry(std::wstring_view disk) const {
    for (DiskEntry& e : entries()) {
      if (e.name == disk) return std::move(e);
    }
    return std::nullopt;
  }

  std::optional<std::string> find(std::string_view name) const {
    const std::wstring disk = to_disk(name);
    std::optional<std::string> other;
    for (const DiskEntry& e : entries()) {
      if (e.name == disk) return std::string(name);
      if (!other && has_exact_form(e.name) && same_in_any_case(e.name, disk)) other = from_disk(e.name);
    }
    return other;
  }

  // The entry an operation acts on, as POSIX chooses it: the exact name, or with AnyCase a
  // regular file in another spelling before an exact name that is not one.
  std::optional<DiskEntry> resolve(std::string_view name, Match match) const {
    const std::wstring disk = to_disk(name);
    std::vector<DiskEntry> all = entries();
    std::optional<DiskEntry> exact;
    std::vector<DiskEntry> spellings;
    for (DiskEntry& e : all) {
      if (e.name == disk) {
        exact = std::move(e);
      } else if (match == Match::AnyCase && has_exact_form(e.name) && same_in_any_case(e.name, disk)) {
        spellings.push_back(std::move(e));
      }
    }
    if (match == Match::Exact || (exact && exact->regular())) return exact;
    std::sort(spellings.begin(), spellings.end(), [](const DiskEntry& a, const DiskEntry& b) { return a.name < b.name; });
    for (const DiskEntry& e : spellings) {
      if (e.regular()) return e;
    }
    if (exact) return exact;
    if (!spellings.empty()) return spellings.front();
    return std::nullopt;
  }

  Status link_failure(const DiskEntry& e) const {
    // A link that leads to something is told apart from one that leads nowhere.
    Handle target(CreateFileW(full(e.name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return failure(target.ok() ? Cause::Link : Cause::BrokenLink);
  }

  // Opens a regular file for reading. file is left open on success.
  Status open_regular(std::string_view name, Match match, HANDLE& file, DiskEntry& found,
                      BY_HANDLE_FILE_INFORMATION& info) const {
    file = INVALID_HANDLE_VALUE;
    if (!valid_disk_name(name, to_disk(name))) return failure(Cause::BadName);
    auto e = resolve(name, match);
    if (!e) return fail(ERROR_FILE_NOT_FOUND, Doing::Look);
    found = std::move(*e);
    if (found.link()) return link_failure(found);
    if (!found.regular()) return failure(Cause::NotRegularFile);
    // The entry itself, never where a link made meanwhile leads; shared, so that other programs
    // may go on reading, writing, renaming and deleting it.
    file = CreateFileW(full(found.name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail(GetLastError(), Doing::Look);
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                         GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) &&
                         !is_link(tag.FileAttributes, tag.ReparseTag);
    if (!regular) {
      CloseHandle(file);
      file = INVALID_HANDLE_VALUE;
      return failure(Cause::NotRegularFile);
    }
    return {};
  }

  // Moves an entry to a new name in one step, replacing or not; MOVEFILE_WRITE_THROUGH returns
  // only once the move is on disk.
  Status move(std::wstring_view from, std::wstring_view to, bool replace, Doing doing) const {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(full(from).c_str(), full(to).c_str(), flags)) return fail(GetLastError(), doing);
    return {};
  }
};

// --- The pending file. ---

void PendingFile::discard() {
  if (handle_ == -1) return;
  // Deleted through its own handle: this very file, whatever name it has now.
  if (!disk_name_.empty()) {
    FILE_DISPOSITION_INFO gone{TRUE};
    SetFileInformationByHandle(as_handle(handle_), FileDispositionInfo, &gone, sizeof gone);
  }
  CloseHandle(as_handle(handle_));
  handle_ = -1;
  disk_name_.clear();
}

Status PendingFile::write(std::string_view bytes) {
  if (!status_.ok()) return status_;
  if (handle_ == -1 || folder_ == nullptr) return status_ = failure(Cause::Other);
  if (const DWORD e = write_all(as_handle(handle_), bytes)) status_ = folder_->native_->fail(e, Folder::Native::Doing::Stage);
  return status_;
}

// --- The folder. ---

Folder::Folder(const std::string& path, TempFiles temp_files)
    : native_(std::make_unique<Native>()), temp_files_(temp_files) {
  const std::wstring wide = system_path(path);
  native_->dir = CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                             nullptr);
  if (native_->dir == INVALID_HANDLE_VALUE) {
    open_error_ = error_number(static_cast<int>(GetLastError()));
    return;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(native_->dir, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    CloseHandle(native_->dir);
    native_->dir = INVALID_HANDLE_VALUE;
    open_error_ = error_number(ERROR_DIRECTORY);
    return;
  }
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(native_->dir, final.data(), static_cast<DWORD>(final.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) {
      final.clear();
      break;
    }
    if (n < final.size()) {
      final.resize(n);
      break;
    }
    final.resize(n + 1);
  }
  if (final.empty()) {
    // Some network file systems cannot say; the full path as given stands in for the final one.
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    final.resize(n);
    final.resize(GetFullPathNameW(wide.c_str(), n, final.data(), nullptr));
  }
  if (!final.empty() && final.back() != L'\\') final += L'\\';
  native_->path = std::move(final);
}

Folder::~Folder() {
  if (native_->dir != INVALID_HANDLE_VALUE) CloseHandle(native_->dir);
}

bool Folder::is_open() const { return native_->dir != INVALID_HANDLE_VALUE; }

Status Folder::check() const {
  if (!is_open()) return native_->fail(ERROR_INVALID_HANDLE, Native::Doing::Look);
  return native_->gone() ? failure(Cause::FolderGone) : Status{};
}

std::vector<Folder::Entry> Folder::anagram_files() const {
  clean_up_if_due();
  std::vector<Entry> out;
  for (const DiskEntry& e : native_->entries()) {
    if (!e.regular()) continue;
    const std::string name = from_disk(e.name);
    if (!ends_with_ana(name)) continue;
    out.push_back(Entry{name, unix_ns(e.written), e.size, has_exact_form(e.name)});
  }
  return out;
}

std::optional<std::string> Folder::find(std::string_view name) const { return native_->find(name); }

Status Folder::read(std::string_view name, Match match, std::string& bytes, std::size_t limit) const {
  clean_up_if_due();
  bytes.clear();
  HANDLE file = INVALID_HANDLE_VALUE;
  DiskEntry found;
  BY_HANDLE_FILE_INFORMATION info{};
  if (Status s = native_->open_regular(name, match, file, found, info); !s.ok()) return s;
  const DWORD e = read_up_to(file, bytes, limit);
  CloseHandle(file);
  if (e != 0) {
    bytes.clear();
    return native_->fail(e, Native::Doing::Look);
  }
  return {};
}

PendingFile Folder::create_temp() const {
  PendingFile pending;
  pending.folder_ = this;
  // Windows has no unnamed files: a name of the program's own, created only if new. The file is
  // shared with nobody but a move or a delete, so that it can be put in place while open.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = temp_disk_name();
    HANDLE file = CreateFileW(native_->full(name).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      pending.handle_ = reinterpret_cast<std::intptr_t>(file);
      pending.disk_name_ = from_disk(name);
      return pending;
    }
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) continue;
    // Refused a new file: the folder takes none.
    pending.status_ = e == ERROR_ACCESS_DENIED ? failure(Cause::ReadOnlyFolder) : native_->fail(e, Native::Doing::Stage);
    return pending;
  }
  pending.status_ = failure(Cause::Other);
  return pending;
}

Status Folder::prepare(PendingFile& pending) const {
  if (!pending.status_.ok()) return pending.status_;
  if (pending.folder_ != this || pending.handle_ == -1) return failure(Cause::Other);
  if (!FlushFileBuffers(as_handle(pending.handle_))) return native_->fail(GetLastError(), Native::Doing::Stage);
  return {};
}

namespace {

// The pending file is now the file of that name: it is closed, and no longer removed.
void placed(std::intptr_t& handle, std::string& disk_name) {
  CloseHandle(as_handle(handle));
  handle = -1;
  disk_name.clear();
}

}  // namespace

Folder::LockTry Folder::try_lock() const {
  if (!is_open()) return LockTry::Unsupported;
  // Shared with everyone and never deleted: deleting a lock file would race with its next user.
  HANDLE file = CreateFileW(native_->full(kLockName).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN, nullptr);
  // A folder that takes no new file takes no change either: nothing to keep apart there.
  if (file == INVALID_HANDLE_VALUE) return LockTry::Unsupported;
  OVERLAPPED at{};
  if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    native_->lock = file;
    return LockTry::Held;
  }
  const DWORD e = GetLastError();
  CloseHandle(file);
  return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? LockTry::Busy : LockTry::Unsupported;
}

void Folder::unlock() const {
  if (native_->lock == INVALID_HANDLE_VALUE) return;
  OVERLAPPED at{};
  UnlockFileEx(native_->lock, 0, 1, 0, &at);
  CloseHandle(native_->lock);
  native_->lock = INVALID_HANDLE_VALUE;
}

bool Folder::holds_temporary_names() const {
  const std::vector<DiskEntry> all = native_->entries();
  return std::any_of(all.begin(), all.end(), [](const DiskEntry& e) { return is_temporary_name(from_disk(e.name)); });
}

void Folder::clean_stale() const {
  for (const DiskEntry& e : native_->entries()) {
    // Only the names this program gives: a user's "~tmp-a.ana" copied in from elsewhere stays.
    if (!is_temporary_name(from_disk(e.name)) || !e.regular()) continue;
    // A living program holds its temporary file open and shares it with no reader: the open
    // fails. One that opens was left by a program that died.
    HANDLE file = CreateFileW(native_->full(e.name).c_str(), GENERIC_READ | DELETE, FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    const std::wstring_view target = stood_for(e.name);
    if (target.empty()) {
      FILE_DISPOSITION_INFO gone{TRUE};
      SetFileInformationByHandle(file, FileDispositionInfo, &gone, sizeof gone);
      CloseHandle(file);
      continue;
    }
    CloseHandle(file);
    // A file caught between the two moves of a new spelling: it gets its name back, unless
    // something took that name meanwhile, and then it stays for the user to see.
    const std::string cp = from_disk(target);
    if (valid_disk_name(cp, target) && !native_->find(cp)) native_->move(e.name, target, false, Native::Doing::Change);
  }
}

Status Folder::publish_new(PendingFile&& pending_in, std::string_view name, const UnderLock& under_lock) const {
  PendingFile pending(std::move(pending_in));  // used up, whatever happens: a failure removes it
  if (Status s = prepare(pending); !s.ok()) return s;
  const std::wstring disk = to_disk(name);
  if (!valid_disk_name(name, disk) || is_kept_for_temporaries(name)) return failure(Cause::BadName);
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  if (native_->find(name)) return failure(Cause::AlreadyExists);
  if (under_lock) {
    if (Status s = under_lock(); !s.ok()) return s;
  }
  moment(Moment::Checked);
  // The move never replaces: a name made meanwhile, in any case, gives ERROR_ALREADY_EXISTS.
  if (Status s = native_->move(to_disk(pending.disk_name_), disk, false, Native::Doing::Stage); !s.ok()) return s;
  placed(pending.handle_, pending.disk_name_);
  return {};
}

Status Folder::publish_replacing(PendingFile&& pending_in, std::string_view name, Match match) const {
  PendingFile pending(std::move(pending_in));
  if (!pending.status_.ok()) return pending.status_;
  std::wstring target = to_disk(name);
  if (!valid_disk_name(name, target)) return failure(Cause::BadName);
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  if (auto found = native_->resolve(name, match)) {
    if (found->folder() && !found->link()) return failure(Cause::NotRegularFile);
    // Windows keeps a read-only file from being replaced, and says so (wine would replace it).
    if (found->attributes & FILE_ATTRIBUTE_READONLY) return failure(Cause::PermissionDenied);
    target = std::move(found->name);
  }
  if (Status s = prepare(pending); !s.ok()) return s;
  moment(Moment::Checked);
  if (Status s = native_->move(to_disk(pending.disk_name_), target, true, Native::Doing::Stage); !s.ok()) return s;
  placed(pending.handle_, pending.disk_name_);
  return {};
}

Status Folder::change_file(std::string_view name, Match match, const StillOurs& still_ours,
                           const std::function<std::string(std::string_view)>& change) const {
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  // Under the lock from the reading to the publishing: no other program's change comes between.
  HANDLE file = INVALID_HANDLE_VALUE;
  DiskEntry found;
  BY_HANDLE_FILE_INFORMATION before{};
  if (Status s = native_->open_regular(name, match, file, found, before); !s.ok()) return s;
  const std::uint64_t size = (static_cast<std::uint64_t>(before.nFileSizeHigh) << 32) | before.nFileSizeLow;
  if (size > kAppendLimit) {
    CloseHandle(file);
    return failure(Cause::TooLarge);
  }
  // The file's own protection decides, as for a write in place; Windows would refuse to
  // replace it anyway (wine would not).
  if (before.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    CloseHandle(file);
    return failure(Cause::PermissionDenied);
  }
  std::string old;
  const DWORD e = read_up_to(file, old, kAppendLimit + 1);
  CloseHandle(file);
  if (e != 0) return native_->fail(e, Native::Doing::Look);
  if (old.size() > kAppendLimit) return failure(Cause::TooLarge);
  if (still_ours && !still_ours(old)) return failure(Cause::Changed);

  PendingFile pending = create_temp();
  pending.write(change(old));
  if (Status s = prepare(pending); !s.ok()) return s;
  moment(Moment::Checked);
  if (Status s = native_->move(to_disk(pending.disk_name_), found.name, true, Native::Doing::Stage); !s.ok()) return s;
  placed(pending.handle_, pending.disk_name_);
  return {};
}

Status Folder::erase(std::string_view name, Match match) const {
  if (!valid_disk_name(name, to_disk(name))) return failure(Cause::BadName);
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  const auto found = native_->resolve(name, match);
  if (!found) return native_->fail(ERROR_FILE_NOT_FOUND, Native::Doing::Change);
  if (found->folder() && !found->link()) return failure(Cause::NotRegularFile);
  // Opened by its exact name and deleted through that handle: the entry chosen, a link and not
  // where it leads. DeleteFileW would take a name in any case.
  Handle entry(CreateFileW(native_->full(found->name).c_str(), DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry.ok()) return native_->fail(GetLastError(), Native::Doing::Change);
  FILE_DISPOSITION_INFO gone{TRUE};
  if (!SetFileInformationByHandle(entry.get(), FileDispositionInfo, &gone, sizeof gone)) {
    return native_->fail(GetLastError(), Native::Doing::Change);
  }
  return {};
}

Status Folder::rename(std::string_view from, Match match, std::string_view to) const {
  const std::wstring to_name = to_disk(to);
  if (!valid_disk_name(from, to_disk(from)) || !valid_disk_name(to, to_name) || is_kept_for_temporaries(to)) {
    return failure(Cause::BadName);
  }
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  const auto src = native_->resolve(from, match);
  if (!src) return native_->fail(ERROR_FILE_NOT_FOUND, Native::Doing::Change);
  if (src->name == to_name) return {};
  // Only the file itself may hold the new name in another case: it takes a new spelling.
  for (const DiskEntry& other : native_->entries()) {
    if (other.name == src->name) continue;
    if (other.name == to_name || same_in_any_case(other.name, to_name)) return failure(Cause::AlreadyExists);
  }
  const bool own_spelling = same_in_any_case(src->name, to_name);
  if (Status s = native_->move(src->name, to_name, false, Native::Doing::Change); !s.ok() || !own_spelling) return s;
  if (native_->entry(to_name)) return {};
  // Some file systems take a move to another case of the same name as done and keep the old
  // spelling (wine does): the new one is given through a temporary name, which carries the new
  // one so that a clean-up finishes the move should the program die between the two steps.
  const std::wstring step = temp_disk_name(to_name);
  if (Status s = native_->move(src->name, step, false, Native::Doing::Change); !s.ok()) return s;
  if (Status s = native_->move(step, to_name, false, Native::Doing::Change); !s.ok()) {
    native_->move(step, src->name, false, Native::Doing::Change);
    return s;
  }
  return {};
}

bool is_reserved_name(std::string_view name) { return is_windows_device_name(name); }

}  // namespace platform
