// Word hints with a word list file that is a FIFO: neither a hang nor a stopped workbench.
#include <sys/stat.h>
#include <unistd.h>

#include "support/harness.h"
#include "support/workbench_support.h"
#include "workbench/word_hints.h"

using testing_support::Harness;
using testing_support::Keys;
using testing_support::start;
using namespace console;

namespace {


}  // namespace

TEST(WordHints, AHostileWordListFileNeitherHangsNorStopsTheWorkbench) {
  Harness h;
  const std::string fifo = h.dir.path() + "/parole";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  h.dictionary = words::Dictionary([fifo] { return words::load_first(std::span(&fifo, 1)); });
  ::alarm(20);
  start(h, "ROMA CANE", Keys().text("c").key(KeyName::F2));
  ::alarm(0);
  // The row says why this file cannot be used, not where to get another.
  EXPECT_EQ(h.trimmed(25), "Dizionario " + fifo + ": non è un file normale");
}
