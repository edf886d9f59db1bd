// The program's side of the page beyond its console: the word list beside the page, and the files
// the page puts into the folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/folder.h"
#include "words/word_source.h"

namespace web {

// The vocabulary and its ranks beside the page, fetched on first need, and where the program
// looks for them in the page's folder.
inline constexpr const char* kVocabularyUrl = "vocabolario.txt";
inline constexpr const char* kRanksUrl = "vocabolario.rank";
inline constexpr const char* kVocabularyPath = "/usr/share/rotaletterino/vocabolario.txt";
inline constexpr const char* kRanksPath = "/usr/share/rotaletterino/vocabolario.rank";

// Fetches the vocabulary and its ranks beside the page into their places, then reads the words as
// every build does; without them, the loader's own reasons.
words::Loaded load_words();

// Puts a file the user chose into the folder, under the folder's rules: an anagram file (.ANA, a
// name the prompts accept), of content a load accepts, a new name in any letter case, at most 90
// anagram files. The message that refuses it (UTF-8), or nothing when it is in.
std::string upload(platform::Folder& folder, std::string_view utf8_name, std::string_view bytes);

}  // namespace web
