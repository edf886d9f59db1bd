// Files the page puts into the folder: refused as a load and a save refuse them, with the
// program's own words, or put in byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "anafile/listing.h"
#include "support/harness.h"
#include "web/page.h"

using testing_support::TempFolder;

namespace {

// Nine letters in each line, the same ones in another order, so the contents pass and a refusal of
// kGood can come from the name or the folder alone.
const std::string kGood = "\"CIAO MONDO\"\r\n\"DOMANI COO\"\r\n";

}  // namespace

TEST(PageUpload, ARefusedFileSaysWhyInTheProgramsWordsAndLeavesTheFolderAsItWas) {
  struct Case {
    const char* name;
    // A std::string, so that the empty file and the one of 70000 bytes carry their own length.
    std::string bytes;
    const char* message;
  };
  // The rows on names use good contents, and the rows on contents use good names, so each message
  // has one cause. CASA is refused because CIAO has no S and only one A.
  const Case cases[] = {
      {"note.txt", kGood, "Solo files di anagrammi (*.ANA) !"},
      {"ana", kGood, "Solo files di anagrammi (*.ANA) !"},
      {"lunghissimo.ana", kGood, "Il nome è troppo lungo (> 8) !!"},
      {"a+b.ana", kGood, "Il nome contiene caratteri non consentiti !"},
      {"euro\u20ac.ana", kGood, "Il nome contiene caratteri non consentiti !"},
      {".ana", kGood, "Il nome del file è vuoto !!"},
      {".ANA", kGood, "Il nome del file è vuoto !!"},
      {"a\tb.ana", kGood, "Il nome contiene caratteri non consentiti !"},
      {"a\x7f.ana", kGood, "Il nome contiene caratteri non consentiti !"},
      {"vuoto.ana", "", "Il file è vuoto !!"},
      {"rotto.ana", "\"Ciao\"\r\n", "La prima riga del file non è una frase valida !!"},
      {"altro.ana", "\"CIAO\"\r\n\"CASA\"\r\n", "Il file contiene anagrammi non validi !!"},
      {"grande.ana", std::string(70000, 'A'), "Il file è troppo grande per essere un file di anagrammi !!"},
  };
  TempFolder dir;
  dir.write("keep.ana", kGood);
  platform::Folder folder(dir.path());
  for (const Case& c : cases) {
    EXPECT_EQ(web::upload(folder, c.name, c.bytes), c.message) << c.name;
  }
  // Looked at after all the refusals: a file left behind by one of them, even a temporary one,
  // would show here.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"keep.ana"});
}

TEST(PageUpload, AGoodFileGoesInByteForByteUnderANewNameInAnyCase) {
  TempFolder dir;
  dir.write("PROVA.ANA", "\"ROMA\"\r\n");
  platform::Folder folder(dir.path());
  // The names differ in case alone and still clash, even on a file system that would keep both.
  EXPECT_EQ(web::upload(folder, "prova.ana", kGood), "Questo file ESISTE GIA' !!");
  EXPECT_EQ(dir.read("PROVA.ANA"), "\"ROMA\"\r\n");
  // An empty message means the file was taken; its name keeps the case it was given in.
  EXPECT_EQ(web::upload(folder, "Nuova.Ana", kGood), "");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"Nuova.Ana", "PROVA.ANA"})) << "no temporary file left";
  EXPECT_EQ(dir.read("Nuova.Ana"), kGood);
}

// Whatever name the upload takes, the browser lists: no file goes in that the user cannot see,
// yet counts towards the 90.
TEST(PageUpload, EveryNameTakenIsOneTheBrowserLists) {
  // The test doesn't fix which of these names are taken, just that whatever lands in the folder
  // can be listed.
  const char* const names[] = {".ana", "a.ana", " a.ana", "a .ana", "x\x01.ana", "\u263a.ana", "\u00e8.ana",
                               "12345678.ana", "a..ana", "-.ana", "~.ana", "CON.ana", "A.AnA"};
  TempFolder dir;
  platform::Folder folder(dir.path());
  for (const char* name : names) {
    const bool taken = web::upload(folder, name, kGood).empty();
    int listed = 0;
    for (const platform::Folder::Entry& e : folder.anagram_files()) listed += anafile::is_listable(e) ? 1 : 0;
    // The folder fills up from row to row, so the listed files are counted against all those on
    // disk. A file the browser would hide makes the two differ from its row on.
    EXPECT_EQ(listed, static_cast<int>(dir.names().size())) << name << (taken ? " taken" : " refused");
  }
}

TEST(PageUpload, NinetyAnagramFilesLeaveNoRoomForAnother) {
  TempFolder dir;
  // With note.txt the folder holds 90 files, but 89 count. The next upload is therefore the 90th
  // and goes in, and the one after it is refused.
  for (int i = 0; i < 89; ++i) dir.write("f" + std::to_string(i) + ".ana", kGood);
  dir.write("note.txt", "not an anagram file");
  platform::Folder folder(dir.path());
  EXPECT_EQ(web::upload(folder, "ultimo.ana", kGood), "");
  EXPECT_EQ(web::upload(folder, "oltre.ana", kGood),
            "La cartella contiene già 90 files di anagrammi (massimo numero consentito) !!");
  EXPECT_FALSE(dir.exists("oltre.ana"));
}
