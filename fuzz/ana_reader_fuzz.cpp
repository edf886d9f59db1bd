// Fuzzes the .ana reader: the field read and the checks a load makes on a file from elsewhere.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "anafile/ana_format.h"
#include "anagram_list/anagram_list.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Every field read moves on: the reader ends after at most one field per byte.
  anafile::FieldReader reader(bytes);
  std::size_t fields = 0;
  while (!reader.at_end()) {
    const std::string field = reader.read_field();
    require(field.size() <= size);
    require(++fields <= size);
  }

  const anafile::AnaContent content = anafile::parse_ana(bytes, size > anafile::kAnaMaxBytes);
  if (content.problem != anafile::AnaProblem::None) {
    require(content.lines.empty());
    return 0;
  }
  // What loads is what the workbench can take: a phrase in normal form, at most 100 sound
  // entries; and written back the way the program writes, it reads back the same.
  require(!content.lines.empty() && content.lines.size() <= static_cast<std::size_t>(anafile::kAnaMaxLines));
  require(anafile::is_normal_phrase(content.lines[0]));
  for (std::size_t k = 1; k < content.lines.size(); ++k) {
    require(anafile::is_sound_entry(content.lines[k], content.lines[0]));
  }
  const anagram_list::AnagramList loaded{content.lines[0], {content.lines.begin() + 1, content.lines.end()}};
  const std::string again = anafile::ana_bytes(loaded);
  const anafile::AnaContent reread = anafile::parse_ana(again, again.size() > anafile::kAnaMaxBytes);
  require(reread.problem == anafile::AnaProblem::None);
  require(reread.lines == content.lines);
  return 0;
}
