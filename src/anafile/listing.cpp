// The listing of the anagram files, made by the program itself: no command shell is started.
#include "anafile/listing.h"

#include <algorithm>

#include "anafile/name_check.h"
#include "text/text.h"

namespace anafile {

// Picks the folder entries that count as anagram files, orders them and formats their listing.
// count_listable and listing_entries share this one test, so they agree on what qualifies, though
// only the second cuts its result to a maximum. listing_text applies no test of its own and prints
// what it is given.
bool is_listable(const platform::Folder::Entry& e) {
  // ".ana" takes 4 characters, which leaves a base of 1 to 8; the lower bound also keeps the
  // subtraction below from wrapping.
  if (!e.exact || e.name.size() < 5 || e.name.size() > 12) return false;
  const std::string_view base = std::string_view(e.name).substr(0, e.name.size() - 4);
  if (platform::fold_case(std::string_view(e.name).substr(base.size())) != ".ana") return false;
  for (char c : base) {
    // Where char is signed, bytes from 128 up would be negative and pass for control characters.
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
  }
  return check_name(base) == NameProblem::None;
}

int count_listable(const platform::Folder& folder) {
  const auto all = folder.anagram_files();
  return static_cast<int>(std::count_if(all.begin(), all.end(), is_listable));
}

std::vector<platform::Folder::Entry> listing_entries(std::vector<platform::Folder::Entry> all, bool newest_first,
                                                     std::size_t most) {
  std::erase_if(all, [](const platform::Folder::Entry& e) { return !is_listable(e); });
  auto by_name = [](const platform::Folder::Entry& a, const platform::Folder::Entry& b) {
    const std::string fa = platform::fold_case(a.name), fb = platform::fold_case(b.name);
    // Names that differ only in case fall back to their raw bytes, so the order is fixed.
    return fa != fb ? fa < fb : a.name < b.name;
  };
  if (newest_first) {
    std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
      return a.mtime_ns != b.mtime_ns ? a.mtime_ns > b.mtime_ns : by_name(a, b);
    });
  } else {
    std::sort(all.begin(), all.end(), by_name);
  }
  // Cut only after sorting, so newest first keeps the newest files.
  if (all.size() > most) all.resize(most);
  return all;
}

std::string listing_text(const std::vector<platform::Folder::Entry>& entries) {
  std::string out = "\r\n Elenco dei files di anagrammi\r\n\r\n";
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string name = text::upper_case(entries[i].name);
    bytes += entries[i].size;
    // Seven names end rows at i = 4 and i = 6; the last name of a row gets no padding.
    const bool last_in_row = i % kGridColumns == kGridColumns - 1 || i + 1 == entries.size();
    if (!last_in_row) name.resize(15, ' ');
    out += name;
    if (last_in_row) out += "\r\n";
  }
  out += "            " + std::to_string(entries.size()) + " file        " + std::to_string(bytes) + " bytes\r\n";
  return out;
}

}  // namespace anafile
