// The test harness.
#include "support/harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {

namespace {

// Names in the tests are UTF-8; on Windows a path made from a plain string would take them for
// the ANSI code page.
std::filesystem::path utf8_path(const std::string& text) {
  // The bytes are copied unchanged into char8_t, the type that makes the path constructor read
  // them as UTF-8 on every platform.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

TempFolder::TempFolder() {
  // A new folder of a random name, made only if no other has it (as mkdtemp does, on Windows too).
  std::random_device random;
  // Each attempt draws two new random numbers, so a name already taken costs one try; after 100
  // failures the constructor throws.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "rl-test-%08x%08x", random(), random());
    const std::filesystem::path path = std::filesystem::temp_directory_path() / tail;
    std::error_code ec;
    // False also when the folder already exists, with no error set, so two tests can't end up
    // sharing one.
    if (std::filesystem::create_directory(path, ec)) {
      path_ = path.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // A test may have taken the owner's permissions away, and without them the contents could not be
  // removed. The error codes keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// Binary mode keeps line ends as given, where Windows would turn "\n" into "\r\n". A file already
// there is replaced.
void TempFolder::write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(utf8_path(path_ + "/" + name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(utf8_path(path_ + "/" + name), std::ios::binary);
  std::ostringstream ss;
  // A file that can't be opened adds nothing here, so the result is "", the same as for an empty
  // file; exists() tells them apart.
  ss << in.rdbuf();
  return ss.str();
}

bool TempFolder::exists(const std::string& name) const {
  return std::filesystem::exists(utf8_path(path_ + "/" + name));
}

void TempFolder::make_dir(const std::string& name) const { std::filesystem::create_directory(utf8_path(path_ + "/" + name)); }

std::vector<std::string> TempFolder::names() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(utf8_path(path_))) {
    const std::u8string name = e.path().filename().u8string();
    out.emplace_back(name.begin(), name.end());
  }
  // The Windows folder's lock file, made by the first change and kept: not one of the files a
  // test looks for (platform_folder_windows_test.cpp checks it on its own).
  if (kWindows) std::erase(out, std::string("~lock"));
  // The directory iterator promises no order, so sorting lets tests compare whole lists.
  std::sort(out.begin(), out.end());
  return out;
}

bool holds_names_differing_in_case(const TempFolder& dir) {
  const std::string probe = "~case-probe";
  dir.write(probe, "lower");
  dir.write("~CASE-PROBE", "upper");
  const std::vector<std::string> names = dir.names();
  // Where case is ignored, the second write lands in the first file: one name is listed and it
  // holds "upper".
  const bool two = std::count(names.begin(), names.end(), probe) == 1 &&
                   std::count(names.begin(), names.end(), "~CASE-PROBE") == 1 && dir.read(probe) == "lower";
  std::error_code ec;
  std::filesystem::remove(utf8_path(dir.path() + "/" + probe), ec);
  std::filesystem::remove(utf8_path(dir.path() + "/~CASE-PROBE"), ec);
  return two;
}

Keys& Keys::text(std::string_view utf8) {
  // Converting first makes "à", two bytes in UTF-8, a single key.
  for (char ch : console::utf8_to_cp437(utf8)) list.push_back(console::Key::of_byte(ch));
  return *this;
}

Keys& Keys::key(console::Key k, int times) {
  for (int i = 0; i < times; ++i) list.push_back(k);
  return *this;
}

// Members are built in the order of their declaration, so dir exists before folder takes its path,
// and p comes last.
Harness::Harness() : folder(dir.path()), p{session, con, folder, clock, random, dictionary} {}

app::RunResult Harness::run(session::Step first) {
  return app::run_program(p, first);
}

Harness& Harness::keys(const Keys& k) {
  con.add_keys(k.list);
  return *this;
}

Harness& Harness::key(console::Key k, int times) {
  for (int i = 0; i < times; ++i) con.add_key(k);
  return *this;
}

std::string Harness::row(int r) const { return console::cp437_to_utf8(con.screen().row_text(r)); }

std::string Harness::trimmed(int r) const {
  std::string s = con.screen().row_text(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return console::cp437_to_utf8(s);
}

void Harness::screen_fill() {
  console::Screen& s = con.screen();
  for (int r = 1; r <= console::kRows; ++r) {
    s.locate(r, 1);
    s.print(std::string(console::kCols, 'x'));
  }
}

int Harness::fg(int r, int c) const {
  const console::Cell& x = cell(r, c);
  // A blinking 14 gives 30, so it can't be mistaken for a steady 14.
  return x.fg + (x.blink ? 16 : 0);
}

}  // namespace testing_support
