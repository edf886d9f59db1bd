// The test harness.
#include "support/harness.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempFolder::TempFolder() {
  std::string templ = (std::filesystem::temp_directory_path() / "rl-test-XXXXXX").string();
  char* made = ::mkdtemp(templ.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempFolder::exists(const std::string& name) const {
  return std::filesystem::exists(path_ + "/" + name);
}

void TempFolder::make_dir(const std::string& name) const { std::filesystem::create_directory(path_ + "/" + name); }

std::vector<std::string> TempFolder::names() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

Keys& Keys::text(std::string_view utf8) {
  for (char ch : console::utf8_to_cp437(utf8)) list.push_back(console::Key::of_byte(ch));
  return *this;
}

Keys& Keys::key(console::Key k, int times) {
  for (int i = 0; i < times; ++i) list.push_back(k);
  return *this;
}

Harness::Harness() : folder(dir.path()), p{session, con, folder, clock, random, dictionary} {}

app::RunResult Harness::run(app::Step first) { return app::run_program(p, first); }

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
  return x.fg + (x.blink ? 16 : 0);
}

}  // namespace testing_support
