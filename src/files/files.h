// Anagram files: saving the phrase or the list to a new file, rewriting and appending to the tied
// file, loading one, and the warning that offers to save unsaved work.
#pragma once

#include "session/program.h"
#include "anafile/ana_format.h"

namespace files {

enum class SaveResult {
  Cancelled,
  Saved,          // the phrase and list are now tied to the new file
  SavedFullList,  // a list of 100 was saved: nothing more can go into it, so nothing is tied
};

// Asks for a new file's name (or browses) and saves the phrase and the list into it, then
// confirms on the screen. The width is that of the screen the save is made from, in which the
// save's own screens blank their rows.
SaveResult save_phrase(session::Program& p, frame::RowWidth width = frame::RowWidth::Full);
SaveResult save_list(session::Program& p, frame::RowWidth width = frame::RowWidth::Full);

enum class UnsavedKind { Phrase, List };
// Warns that the phrase or the list is in no file; ENTER saves it now, ESC goes on without.
void warn_unsaved(session::Program& p, UnsavedKind kind, frame::RowWidth width = frame::RowWidth::Full);

// Writes the phrase and the list over the tied file, after a delete in the viewer; before is the
// list as it was, which the file must still hold. False when the file could not be written: the
// failure has been shown and the file is as it was; when the file was no longer the list's, the
// tie is cut too.
bool rewrite_file(session::Program& p, const anagram_list::AnagramList& before);
// Adds the anagram just finished (its entry) to the list and to the tied file, and confirms. Nothing is
// added to either when the file cannot take it; when the file is no longer the list's, the
// anagram goes to the list alone and the tie is cut.
void append_to_file(session::Program& p, const std::string& entry);

// Asks for a name or browses, and reads the file; ends in the loaded-file screen or the start.
session::Step load_file(session::Program& p);
// What a load says of a file it refuses (code page 437), ending in "Premi un tasto"; empty for None.
std::string_view problem_message(anafile::AnaProblem problem);

}  // namespace files
