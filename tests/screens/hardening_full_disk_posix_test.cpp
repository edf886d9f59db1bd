// Saving, appending, rewriting and exporting onto a full or read-only file system (a small
// tmpfs the test mounts): the trap shows the number, the program goes on, no file is harmed.
#include <sys/stat.h>

#include <algorithm>

#include "files/files.h"
#include "files/name_prompt.h"
#include "list/list_screens.h"
#include "support/files_support.h"
#include "support/hardening_mount.h"
#include "support/list_support.h"

using files_support::Snaps;
using hardening_support::SmallTmpfs;
using testing_support::Harness;
using namespace console;

namespace {

// A list file that leaves 30 bytes of its last 4 KiB block free: a phrase of 30 letters and
// 64 entries of 63 bytes a line. One more line fits only in part, the rest needs a new block.
const std::string kPhrase = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJ";

std::vector<std::string> block_entries() {
  std::vector<std::string> out;
  std::string letters = kPhrase;
  for (int i = 0; i < 64; ++i) {
    std::rotate(letters.begin(), letters.begin() + 1, letters.end());
    std::string spaced;
    for (char c : letters) spaced += spaced.empty() ? std::string(1, c) : std::string(" ") + c;
    out.push_back(spaced);
  }
  return out;
}

std::string block_file() {
  std::string out = "\"" + kPhrase + "\"\r\n";
  for (const auto& e : block_entries()) out += "\"" + e + "\"\r\n";
  return out;
}

enum class Operation { Save, Append, Rewrite, Export };

const char* name(Operation op) {
  switch (op) {
    case Operation::Save: return "save";
    case Operation::Append: return "append";
    case Operation::Rewrite: return "rewrite";
    case Operation::Export: return "export";
  }
  return "";
}

// Runs one operation against the full or read-only disk and checks what it leaves.
void run_on_broken_disk(Operation op, bool read_only, int number) {
  SCOPED_TRACE(std::string(name(op)) + (read_only ? " on a read-only disk" : " on a full disk"));
  SmallTmpfs fs;
  if (!fs.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << fs.error() << "): skipped";
  auto hp = fs.harness();
  Harness& h = *hp;
  const std::string file = block_file();
  h.dir.write("lista.ana", file);
  ASSERT_EQ(h.dir.read("lista.ana").size(), 4096u - 30);
  files_support::prepare(h);
  testing_support::set_list(h.session, kPhrase, block_entries());
  h.session.list_file = session::ListFile::EarlierInFile;
  h.session.file = {"lista.ana"};
  const auto names = h.dir.names();
  const int count = h.session.list.count();

  if (read_only) {
    ASSERT_TRUE(fs.make_read_only()) << std::strerror(errno);
  } else {
    ASSERT_GT(fs.fill(), 0);
  }

  std::size_t trap_key = 0;
  bool returned = false;
  std::unique_ptr<Snaps> snaps;
  if (op == Operation::Save) {
    h.session.list_file = session::ListFile::Earlier;
    h.type("nuova").key(KeyName::Enter).type("x");
    trap_key = 6;
    snaps = std::make_unique<Snaps>(h, std::initializer_list<std::size_t>{6, 7});
    testing_support::returns([&] { files::save_phrase(h.p); });
    // Back at the prompt, which asks again.
    EXPECT_EQ(snaps->trimmed(7, 1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
    EXPECT_EQ(snaps->trimmed(7, files::kPromptRow), "?");
    EXPECT_FALSE(h.session.tied());
  } else {
    h.type("x");
    snaps = std::make_unique<Snaps>(h, std::initializer_list<std::size_t>{0});
    const anagram_list::AnagramList before = h.session.list;
    if (op == Operation::Rewrite) h.session.list.remove(count);  // the viewer has just deleted the last entry
    returned = testing_support::returns([&] {
      switch (op) {
        case Operation::Append:
          files::append_to_file(h.p, block_entries()[5]);
          break;
        case Operation::Rewrite: files::rewrite_file(h.p, before); break;
        default: list::export_list(h.p); break;
      }
    });
    EXPECT_TRUE(returned) << "the operation did not come back after the message";
    EXPECT_EQ(h.session.list.count(), op == Operation::Rewrite ? count - 1 : count);
    if (op == Operation::Append) {
      EXPECT_EQ(h.session.list_file, session::ListFile::EarlierInFile);
    }
  }
  EXPECT_EQ(snaps->trimmed(trap_key, 1), "ERRORE n. " + std::to_string(number) + "  !! " +
                                             (read_only ? "cartella di sola lettura" : "disco pieno") +
                                             ". Premi un tasto");
  EXPECT_EQ(h.session.list.phrase, kPhrase);

  if (read_only) {
    EXPECT_TRUE(fs.make_writable());
  } else {
    fs.remove_filler();
  }
  // Every file as it was: no "~tmp", no half list, no export.
  EXPECT_EQ(h.dir.names(), names);
  EXPECT_TRUE(h.dir.read("lista.ana") == file) << "lista.ana changed: " << h.dir.read("lista.ana").size() << " bytes";
}

}  // namespace

TEST(FullDisk, EveryWriteShowsError61AndLeavesTheFilesAsTheyWere) {
  for (Operation op : {Operation::Save, Operation::Append, Operation::Rewrite, Operation::Export}) {
    run_on_broken_disk(op, false, 61);
    if (::testing::Test::IsSkipped()) return;
  }
}

TEST(ReadOnlyDisk, EveryWriteShowsError70AndLeavesTheFilesAsTheyWere) {
  for (Operation op : {Operation::Save, Operation::Append, Operation::Rewrite, Operation::Export}) {
    run_on_broken_disk(op, true, 70);
    if (::testing::Test::IsSkipped()) return;
  }
}
