// What the program keeps across its screens: the anagram list with its phrase, where the list
// stands against its file, the file's name, the folder's count, and the frame.
#pragma once

#include <string>

#include "frame/frame.h"
#include "anagram_list/anagram_list.h"
#include "platform/folder.h"

namespace session {

// The list against the anagram just finished on the workbench, and against the file it is tied
// to. A tied file always holds what the list holds, so a list in a file has the anagram just
// finished exactly when the file has it: these six are all the states there are.
enum class ListFile {
  Empty,              // no entry yet, and no file
  Earlier,            // entries, but not the anagram just finished, in no file
  WithCurrent,        // the anagram just finished was added, in no file
  EmptyInFile,        // the phrase is in a file, with no entry yet
  EarlierInFile,      // the phrase and the earlier entries are in the file
  WithCurrentInFile,  // and so is the anagram just finished
};

constexpr bool in_file(ListFile s) {
  return s == ListFile::EmptyInFile || s == ListFile::EarlierInFile || s == ListFile::WithCurrentInFile;
}

// The list stays as it is; the file is no longer its own.
constexpr ListFile untie(ListFile s) {
  switch (s) {
    case ListFile::EmptyInFile:
      return ListFile::Empty;
    case ListFile::EarlierInFile:
      return ListFile::Earlier;
    case ListFile::WithCurrentInFile:
      return ListFile::WithCurrent;
    default:
      return s;
  }
}

// The list just written whole to a file, which is now its own.
constexpr ListFile tie(ListFile s) {
  switch (s) {
    case ListFile::Empty:
      return ListFile::EmptyInFile;
    case ListFile::Earlier:
      return ListFile::EarlierInFile;
    case ListFile::WithCurrent:
      return ListFile::WithCurrentInFile;
    default:
      return s;
  }
}

// The anagram just finished went into the list, and into the file when one is tied.
constexpr ListFile add_current(ListFile s) {
  return in_file(s) ? ListFile::WithCurrentInFile : ListFile::WithCurrent;
}

// A fresh anagram on the workbench: the list's count entries are all from before it.
constexpr ListFile new_anagram(ListFile s, int count) {
  if (in_file(s)) return count != 0 ? ListFile::EarlierInFile : ListFile::EmptyInFile;
  return count != 0 ? ListFile::Earlier : ListFile::Empty;
}

// The file the phrase and its list are tied to, while the list is in one.
struct TiedFile {
  std::string name;  // as saved or loaded
  // A name typed by the user finds its file in any letter case; one saved, or picked in the
  // browser, is the file's very name.
  platform::Match match = platform::Match::AnyCase;
};

// The most anagram files a folder holds: the browser's grid shows no more.
inline constexpr int kFolderMaxFiles = 90;

// The anagram files of the working folder as last counted. Other programs change the folder at
// any moment, so it is counted again wherever a screen shows or uses the count.
struct FolderStatus {
  int file_count = 0;
  bool empty() const { return file_count == 0; }
  bool full() const { return file_count >= kFolderMaxFiles; }
  void set_count(int count) { file_count = count; }
};

struct Session {
  anagram_list::AnagramList list;  // the phrase being anagrammed, and its list
  ListFile list_file = ListFile::Empty;
  TiedFile file;  // meaningful only while the list is in a file
  FolderStatus folder;
  frame::Frame frame;

  const std::string& phrase() const { return list.phrase; }
  bool tied() const { return in_file(list_file); }
};

}  // namespace session
