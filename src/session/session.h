// What the program keeps across its screens: the phrase, the anagram list and the file it is
// tied to, the folder's count, the anagram just finished, and the frame.
#pragma once

#include <optional>
#include <string>

#include "console/frame.h"
#include "anagram_list/anagram_list.h"
#include "platform/folder.h"

namespace app {

// The list against the anagram just finished on the workbench.
enum class ListState {
  Empty,        // no entry yet
  Earlier,      // entries, but not the anagram just finished
  WithCurrent,  // the anagram just finished was added
};

// The file the phrase and its list are tied to.
enum class FileLink {
  None,
  Tied,             // phrase and list are in the file
  TiedWithCurrent,  // and so is the anagram just finished
};

struct TiedFile {
  FileLink link = FileLink::None;
  std::string name;  // as saved or loaded; meaningful only while tied
  // A name typed by the user finds its file in any letter case; one saved, or picked in the
  // browser, is the file's very name.
  platform::Match match = platform::Match::AnyCase;
  bool tied() const { return link != FileLink::None; }
};

// The most anagram files a folder holds: the browser's grid shows no more.
inline constexpr int kFolderMaxFiles = 90;

// The anagram files of the working folder as last counted. Other programs change the folder at
// any moment, so it is counted again wherever a screen shows or uses the count.
struct FolderStatus {
  int file_count = 0;
  bool full = false;  // 90 or more
  bool empty() const { return file_count == 0; }
  void set_count(int count) {
    file_count = count;
    full = count >= kFolderMaxFiles;
  }
};

// The anagram the workbench finished, complete or broken off, as the completion screen shows it
// and the list takes it.
struct Completion {
  bool partial = false;
  list::PartialHalves halves;  // a complete anagram is all in halves.anagram
  std::string entry() const { return partial ? list::partial_entry(halves) : halves.anagram; }
};

struct Session {
  std::string phrase;     // the phrase being anagrammed
  list::AnagramList list; // its list, and the phrase that goes first in its file
  ListState list_state = ListState::Empty;
  TiedFile file;
  FolderStatus folder;
  Completion completion;
  std::optional<list::PartialHalves> resume;  // a partial entry to take up on the next workbench
  console::Frame frame;
};

}  // namespace app
