// Files the program did not write: each kind loads or is refused as the load decides, and the
// file on disk keeps its bytes and its last change.
#include <filesystem>

#include "anafile/ana_format.h"
#include "files/files.h"
#include "support/files_support.h"

using files_support::Snaps;
using testing_support::Harness;
using namespace console;

namespace {

struct Stamp {
  // Stays empty, with a time of -1, when the change time cannot be read, so a file that vanishes
  // during the load no longer equals the stamp taken before it.
  std::string bytes;
  std::int64_t mtime_ns = -1;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

// Bytes and time are taken together because either can change alone: writing the same bytes back
// would show only in the time.
Stamp stamp(const testing_support::TempFolder& dir, const std::string& name) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(dir.path() + "/" + name, ec);
  if (ec) return {};
  return {dir.read(name), std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count()};
}

// Each text is compared with the whole of trimmed row 1, so a change of wording or spacing in the
// program's message fails its cases.
const char* const kEmpty = "Il file è vuoto !! Premi un tasto";
const char* const kBadPhrase = "La prima riga del file non è una frase valida !! Premi un tasto";
const char* const kTooMany = "Il file contiene più di 100 anagrammi !! Premi un tasto";
const char* const kBadEntry = "Il file contiene anagrammi non validi !! Premi un tasto";
const char* const kTooLarge = "Il file è troppo grande per essere un file di anagrammi !! Premi un tasto";

}  // namespace

TEST(BadFiles, EachKindIsLoadedOrRefusedAndNeverChanged) {
  // One phrase line and 101 entries, one entry more than the list may hold.
  std::string lines_102 = "\"AB\"\r\n";
  for (int i = 0; i < 101; ++i) lines_102 += "\"BA\"\r\n";
  // Here the line end comes before each entry: the phrase and 100 entries make 101 lines, and the
  // blank lines added after them must not count towards the limit.
  std::string lines_101_and_blanks = "\"AB\"";
  for (int i = 0; i < 100; ++i) lines_101_and_blanks += "\r\n\"BA\"";
  lines_101_and_blanks += "\r\n\r\n  \r\n\r\n";
  // Bytes holding a NUL are built with an explicit length, such as 9 for the quoted CI, NUL, AO
  // and its line end; a plain literal would stop at the NUL.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // nullptr: the file loads with `entries` entries
    // Counts the anagrams without the phrase line, so CIAO followed by OCIA gives 1.
    int entries = 0;
  } cases[] = {
      {"only line ends and blanks", "\r\n  \r\n\t\r\n", kEmpty},
      {"no quotes, a sound list", "CIAO\r\nOCIA\r\n", nullptr, 1},
      {"no quotes, lower case", "ciao\r\nocia\r\n", kBadPhrase},
      {"two quoted fields on a line, split at the comma", "\"CIAO\",\"OCIA\"\r\n", nullptr, 1},
      {"comma inside an unquoted phrase", "CIAO,MONDO\r\n", kBadEntry},
      {"comma inside a quoted entry", "\"CIAO\"\r\n\"OC,IA\"\r\n", kBadEntry},
      {"102 lines", lines_102, kTooMany},
      {"101 lines and blank lines after them", lines_101_and_blanks, nullptr, 100},
      {"a megabyte line without a line end", std::string(1 << 20, 'A'), kTooLarge},
      {"one byte over the size limit", "\"AB\"\r\n" + std::string(anafile::kAnaMaxBytes, ' '), kTooLarge},
      {"NUL bytes in the phrase", std::string("\"CI\0AO\"\r\n", 9), kBadPhrase},
      {"NUL bytes only", std::string(64, '\0'), kBadPhrase},
      {"CR-only line ends", "\"CIAO\"\r\"OCIA\"\r\"IA + COO\"\r", kBadEntry},
      {"CR-only line ends, sound", "\"CIAO\"\r\"OCIA\"\r\"IA + CO\"\r", nullptr, 2},
      {"no final line end", "\"CIAO\"\r\n\"OCIA\"", nullptr, 1},
      {"no final line end, quote never closed", "\"CIAO\"\r\n\"OC", kBadEntry},
      {"phrase with two blanks together", "\"CIAO  MONDO\"\r\n", kBadPhrase},
      {"phrase with a blank at the end", "\"CIAO \"\r\n", kBadPhrase},
      {"phrase with an accented letter", "\"CI\x85O\"\r\n", kBadPhrase},
      {"phrase of 121 letters", "\"" + std::string(121, 'A') + "\"\r\n", kBadPhrase},
      {"a byte-order mark before the phrase", "\xEF\xBB\xBF\"CIAO\"\r\n", kBadPhrase},
      {"an entry of other letters", "\"CIAO\"\r\n\"CIAA\"\r\n", kBadEntry},
      {"a partial entry without its blanks", "\"CIAO\"\r\n\"CI+AO\"\r\n", kBadEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each case, so no keys, list or files carry over from the one before.
    Harness h;
    h.dir.write("bad.ana", c.bytes);
    // With the change time set to a fixed value, even a rewrite with identical bytes would show.
    files_support::set_mtime(h.dir, "bad.ana", 1'000'000'000);
    const Stamp before = stamp(h.dir, "bad.ana");
    const auto names_before = h.dir.names();
    files_support::prepare(h);
    // A marker: a refused load must leave this phrase in the session.
    h.session.list.phrase = "OLD";
    h.type("bad").key(KeyName::Enter).type("x");
    // The three letters and Enter are keys 0 to 3, so snapshot 4 is the screen waiting for "x",
    // with the message on it, and 5 is the one after that key, back at the file prompt.
    Snaps snaps(h, {4, 5});
    h.run(session::step::LoadFile{});
    if (c.message != nullptr) {
      EXPECT_EQ(snaps.trimmed(4, 1), c.message);
      EXPECT_EQ(snaps.trimmed(5, 1), "    CARICA LA FRASE O LA LISTA DA UN FILE");
      EXPECT_EQ(h.session.list.phrase, "OLD");
      // A refused file must not become the file the session is tied to.
      EXPECT_FALSE(h.session.tied());
    } else {
      EXPECT_EQ(h.trimmed(1), "E' stato caricato il file BAD.ANA");
      EXPECT_EQ(h.session.list.count(), c.entries);
      EXPECT_TRUE(anafile::is_normal_phrase(h.session.list.phrase));
    }
    EXPECT_TRUE(stamp(h.dir, "bad.ana") == before) << "the file changed on disk";
    // The same names as before the load: no file added, removed or renamed in the folder.
    EXPECT_EQ(h.dir.names(), names_before);
  }
}
