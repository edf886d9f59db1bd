// Fuzzes the listing and the browser's grid with any file names the folder might hold: the
// listing holds every listable name, and no keys move the browser's selection off a name.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "anafile/listing.h"
#include "files/browser.h"
#include "platform/folder.h"
#include "text/text.h"

namespace {

// Cuts each input into a sort flag, browser keys and file names, then checks the listing and, on
// the same names, the browser. What listing_entries returns is the reference for both. A broken
// rule aborts, which the fuzzer reports as a crash.
void require(bool condition) {
  if (!condition) std::abort();
}

// A key byte is taken modulo the table's length, so 10 presses Right; reordering the entries
// changes what a saved input replays.
constexpr console::KeyName kKeys[] = {
    console::KeyName::Left, console::KeyName::Right, console::KeyName::Up,
    console::KeyName::Down, console::KeyName::Enter, console::KeyName::Delete,
    console::KeyName::Home, console::KeyName::F1,    console::KeyName::Escape};

// File names one a line, then the browser's keys.
void names_and_keys(std::string_view text, std::string_view keys, bool newest_first) {
  std::vector<platform::Folder::Entry> all;
  std::size_t at = 0;
  std::int64_t time = 0;
  // With <=, empty text still gives one name, ".ana".
  while (at <= text.size() && all.size() < 200) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string name(text.substr(at, end - at));
    if (name.size() <= 16) {
      name += ".ana";
      all.push_back({name, (time * 7919) % 101, static_cast<std::int64_t>(name.size()), true});
    }
    ++time;
    at = end + 1;
  }
  const auto shown = anafile::listing_entries(all, newest_first);
  require(shown.size() <= static_cast<std::size_t>(anafile::kGridMaxNames));
  const std::string listing = anafile::listing_text(shown);
  std::size_t from = 0;
  for (const auto& e : shown) {
    // Searching on from the last find also checks that the names keep their order.
    from = listing.find(text::upper_case(e.name), from);
    require(from != std::string::npos);
  }
  if (shown.empty()) return;

  std::vector<std::string> names;
  for (const auto& e : shown) names.push_back(e.name);
  files::Browser b = files::Browser::of(files::PromptMode::Load, names);
  for (char k : keys) {
    (void)files::handle_key(b, console::Key{kKeys[static_cast<unsigned char>(k) % std::size(kKeys)]});
    require(b.row >= 1 && b.row <= b.last_row());
    require(b.column >= 1 && b.column <= anafile::kGridColumns);
    // Rows and columns count from 1, so row 1, column 1 is index 0.
    const std::size_t index = static_cast<std::size_t>((b.row - 1) * anafile::kGridColumns + b.column - 1);
    require(index < names.size());
    require(b.cell(b.row, b.column).starts_with(text::upper_case(b.selected())));
    require(b.row_text(b.row).size() == static_cast<std::size_t>(console::kCols));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The count is capped at the bytes left: with size 10 and a count of 200, all 8 are keys and the
  // text is empty.
  const std::size_t key_count = std::min<std::size_t>(data[1], size - 2);
  const std::string_view keys(reinterpret_cast<const char*>(data) + 2, key_count);
  const std::string_view text(reinterpret_cast<const char*>(data) + 2 + key_count, size - 2 - key_count);
  names_and_keys(text, keys, data[0] % 2 == 1);
  return 0;
}
