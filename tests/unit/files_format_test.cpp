// The .ana format, the field read, the checks on files from elsewhere, the name check and the listing.
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "anafile/ana_format.h"
#include "anafile/listing.h"
#include "anafile/name_check.h"
#include "support/harness.h"
#include "anagram_list/anagram_list.h"

using namespace anafile;
using namespace console::literals;

TEST(AnaFormat, WritesOneQuotedLinePerStringWithCrLf) {
  EXPECT_EQ(ana_bytes({"CIAO MONDO", {"DOMANI COO", "MODA + CINOO"}}),
            "\"CIAO MONDO\"\r\n\"DOMANI COO\"\r\n\"MODA + CINOO\"\r\n");
  // A phrase without entries still gives its own line, so the file is not blank and reads back
  // with one line.
  EXPECT_EQ(ana_bytes({"CIAO MONDO", {}}), "\"CIAO MONDO\"\r\n");
}

TEST(AnaFormat, FieldReadFollowsTheConsoleRules) {
  // Leading blanks and tabs are skipped. A quoted field keeps its comma and ends at the closing
  // quote, and the tail up to the next comma is dropped. An unquoted field loses its trailing
  // blanks. CR, LF and CR LF each count as one line end, a comma straight after a line end gives
  // an empty field, and a quote left open runs to the end of the bytes.
  FieldReader in(
      "  \"A, B\" tail,next\r\n\t plain  \r"
      "\"CR only\"\n\"LF\"\r\n,\"open");
  std::vector<std::string> got;
  while (!in.at_end()) got.push_back(in.read_field());
  const std::vector<std::string> want = {"A, B", "next", "plain", "CR only", "LF", "", "open"};
  EXPECT_EQ(got, want);
}

TEST(AnaFormat, WhatIsWrittenReadsBackUnchanged) {
  // The double blank and the partial entry must both survive the trip. An entry may hold two
  // blanks in a row, while the same in a phrase is refused as BadPhrase in the table below.
  const anagram_list::AnagramList written{"CIAO MONDO", {"DOMANI  COO", "CIAO M + ONDO"}};
  const AnaContent c = parse_ana(ana_bytes(written), false);
  ASSERT_EQ(c.problem, AnaProblem::None);
  EXPECT_EQ(c.lines, (std::vector<std::string>{"CIAO MONDO", "DOMANI  COO", "CIAO M + ONDO"}));
}

// A refused file yields no lines at all, even when the fault comes after good ones: the empty
// entry is followed by a valid OCIA, yet the count is 0. An unquoted OC,IA splits at the comma
// into two entries, neither with all the letters of CIAO, hence BadEntry.
TEST(AnaFormat, FilesFromElsewhereAreJudgedBeforeAnythingIsLoaded) {
  // The phrase line comes on top of the entries, so the accepted file of 100 entries gives 101
  // lines. Every entry is the same BA: repeats are allowed, and each counts towards the limit.
  std::string hundred_and_one = "\"AB\"\r\n";
  for (int i = 0; i < 101; ++i) hundred_and_one += "\"BA\"\r\n";
  std::string hundred = "\"AB\"\r\n";
  for (int i = 0; i < 100; ++i) hundred += "\"BA\"\r\n";
  struct Case {
    const char* what;
    // A std::string, since two cases hold a NUL byte that would end a C string early. Their
    // lengths, 9 and 17, are passed by hand and must follow any change to the literal.
    std::string bytes;
    AnaProblem problem;
    int lines;
  } cases[] = {
      {"empty", "", AnaProblem::Empty, 0},
      {"blank lines only", "\r\n  \r\n", AnaProblem::Empty, 0},
      {"lower-case phrase", "\"ciao\"\r\n", AnaProblem::BadPhrase, 0},
      {"phrase with a double blank", "\"CIAO  MONDO\"\r\n", AnaProblem::BadPhrase, 0},
      {"phrase of 121 characters", "\"" + std::string(121, 'A') + "\"\r\n", AnaProblem::BadPhrase, 0},
      {"phrase of 120 characters", "\"" + std::string(120, 'A') + "\"\r\n", AnaProblem::None, 1},
      {"a megabyte line", std::string(1 << 20, 'A'), AnaProblem::BadPhrase, 0},
      {"NUL byte in the phrase", std::string("\"CI\0AO\"\r\n", 9), AnaProblem::BadPhrase, 0},
      {"accented letter", "\"CITT\x85\"\r\n", AnaProblem::BadPhrase, 0},
      {"no quotes", "CIAO\r\nOCIA\r\n", AnaProblem::None, 2},
      {"commas split a line into fields", "\"CIAO\",\"OCIA\"\r\n", AnaProblem::None, 2},
      {"comma inside an entry", "\"CIAO\"\r\nOC,IA\r\n", AnaProblem::BadEntry, 0},
      {"CR-only line ends", "\"CIAO\"\r\"OCIA\"\r", AnaProblem::None, 2},
      {"no line end at the end", "\"CIAO\"\r\n\"OCIA\"", AnaProblem::None, 2},
      {"trailing blank lines", "\"CIAO\"\r\n\r\n\r\n", AnaProblem::None, 1},
      {"entry with other letters", "\"CIAO\"\r\n\"CIAA\"\r\n", AnaProblem::BadEntry, 0},
      {"entry with a leading blank", "\"CIAO\"\r\n\" OCIA\"\r\n", AnaProblem::BadEntry, 0},
      {"partial entry", "\"CIAO\"\r\n\"OC + IA\"\r\n", AnaProblem::None, 2},
      {"partial entry with blanks in its residue", "\"CIAO MONDO\"\r\n\"MODA + CI NOO\"\r\n",
       AnaProblem::BadEntry, 0},
      {"partial entry with an empty residue", "\"CIAO\"\r\n\"CIAO + \"\r\n", AnaProblem::BadEntry, 0},
      {"two plus signs", "\"CIAO\"\r\n\"C + I + AO\"\r\n", AnaProblem::BadEntry, 0},
      {"empty entry", "\"CIAO\"\r\n\"\"\r\n\"OCIA\"\r\n", AnaProblem::BadEntry, 0},
      {"NUL byte in an entry", std::string("\"CIAO\"\r\n\"OC\0IA\"\r\n", 17), AnaProblem::BadEntry, 0},
      {"100 entries", hundred, AnaProblem::None, 101},
      {"101 entries", hundred_and_one, AnaProblem::TooManyEntries, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AnaContent got = parse_ana(c.bytes, false);
    EXPECT_EQ(got.problem, c.problem);
    EXPECT_EQ(static_cast<int>(got.lines.size()), c.lines);
  }
  // These bytes would be accepted with false, so the flag alone decides, whatever was read.
  EXPECT_EQ(parse_ana("\"CIAO\"\r\n", true).problem, AnaProblem::TooLarge);
}

// The limit is eight characters, one byte each in code page 437, so an accented letter counts
// once. Length is judged before content: a.b.c.d.e has nine characters and forbidden points, and
// gives TooLong.
TEST(NameCheck, LengthFirstThenEachForbiddenCharacter) {
  struct Case {
    std::string name;
    NameProblem problem;
  } cases[] = {
      {"abcdefgh", NameProblem::None},
      {"abcdefghi", NameProblem::TooLong},
      {"$$$", NameProblem::None},
      {"Prova_1-2", NameProblem::TooLong},
      {"prova_1", NameProblem::None},
      {std::string("citt\x85"), NameProblem::None},              // à in code page 437
      {std::string("\x8a\x82\x8d\x95\x97"), NameProblem::None},  // è é ì ò ù
      {"a.b.c.d.e", NameProblem::TooLong},                       // long and forbidden: the length is reported
      {"ABCDEFG?", NameProblem::ForbiddenCharacter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_name(c.name), c.problem);
  }
  const std::string_view bad = bad_name_chars();
  ASSERT_EQ(bad.size(), 18u);
  EXPECT_EQ(bad, std::string_view("\" .+*<>|?=\\/\x87\x9c,;:\xf5"));
  for (char c : bad) {
    // Through unsigned char, so that 0x87 is shown as 135 and not as -121 where char is signed.
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
    // Four characters in all, so the length cannot be what refuses the name.
    EXPECT_EQ(check_name(std::string("ab") + c + "d"), NameProblem::ForbiddenCharacter);
  }
}

// A device name is refused where the system reserves it (Windows), and only there.
TEST(NameCheck, DeviceNamesWhereTheSystemReservesThem) {
  const NameProblem device = testing_support::kWindows ? NameProblem::Reserved : NameProblem::None;
  for (const char* name : {"con", "CON", "Nul", "aux", "prn", "com1", "LPT9"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(check_name(name), device);
  }
  // Near misses: a device name counts only as the whole name, and a port number must be a single
  // digit other than 0.
  for (const char* name : {"conto", "com0", "lpt10", "nullo", "icon"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(check_name(name), NameProblem::None);
  }
  EXPECT_EQ(check_name("console12"), NameProblem::TooLong);
  const std::string_view message = name_problem_message(NameProblem::Reserved);
  EXPECT_NE(message.find("riservato"), std::string_view::npos);
  EXPECT_LE(message.size(), 60u);
}

// A name that begins as the program's temporary files do would be taken by a clean-up for one of
// them: refused in any letter case, with words of its own, and such a file is never listed.
TEST(NameCheck, NamesOfTheTemporaryFilesAreRefused) {
  for (const char* name : {"~tmp-", "~tmp-a", "~TMP-1", "~Tmp-xyz"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(check_name(name), NameProblem::Temporary);
    // The entry is otherwise fit to list, with its flag true, so the refusal comes from the name.
    EXPECT_FALSE(anafile::is_listable({std::string(name) + ".ana", 0, 1, true}));
  }
  // Each name breaks the prefix in one way: no hyphen, no tilde, or the prefix not at the start.
  for (const char* name : {"~tmp", "~tmpa", "tmp-a", "a~tmp-"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(check_name(name), NameProblem::None);
  }
  const std::string_view message = name_problem_message(NameProblem::Temporary);
  EXPECT_NE(message.find("temporanei"), std::string_view::npos);
  EXPECT_LE(message.size(), 60u);
}

TEST(Listing, NamesInFieldsOfFifteenThenTheSummary) {
  std::vector<platform::Folder::Entry> entries;
  // The fields after the name are the time, the size in bytes and whether the name fits code page
  // 437. Here byte.ana is last and stays last in the text: listing_text keeps the order it is
  // given, and sorting belongs to listing_entries.
  for (const char* n : {"a.ana", "Bb.ANA", "c.ana", "d.ana", "e.ana", "byte.ana"})
    entries.push_back({n, 0, 10, true});
  // Five fields of fifteen fill 75 columns, so the sixth name starts a new line. The last name of
  // a line is not padded, names are shown in capitals, and the total is 6 x 10 = 60 bytes.
  EXPECT_EQ(listing_text(entries),
            "\r\n Elenco dei files di anagrammi\r\n\r\n"
            "A.ANA          BB.ANA         C.ANA          D.ANA          E.ANA\r\n"
            "BYTE.ANA\r\n"
            "            6 file        60 bytes\r\n");
}

TEST(Listing, OnlyNamesTheProgramCanHandAreListed) {
  std::vector<platform::Folder::Entry> all;
  for (const char* n : {"ok.ana", "eightchr.ANA", "ninechars.ana", "two words.ana", "a,b.ana", "a*.ana",
                        ".ana", "\x01x.ana"}) {
    all.push_back({n, 0, 1, true});
  }
  // Seven plain letters and digits would pass the name check; the false flag alone keeps this one
  // out.
  all.push_back({"nocp437.ana", 0, 1, false});
  const auto got = listing_entries(all, false);
  // ASSERT, because the lines below index the result and would read past the end of a shorter one.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "eightchr.ANA");
  EXPECT_EQ(got[1].name, "ok.ana");
}

TEST(Listing, OrderByNameIgnoresCaseAndByDateIsNewestFirstAndAtMostNinety) {
  std::vector<platform::Folder::Entry> all = {
      {"b.ana", 300, 1, true}, {"A.ana", 100, 1, true}, {"c.ana", 200, 1, true}};
  auto by_name = listing_entries(all, false);
  EXPECT_EQ(by_name[0].name, "A.ana");
  EXPECT_EQ(by_name[2].name, "c.ana");
  auto by_date = listing_entries(all, true);
  EXPECT_EQ(by_date[0].name, "b.ana");
  EXPECT_EQ(by_date[1].name, "c.ana");
  std::vector<platform::Folder::Entry> many;
  // Times run from 0 to 96 with f96 the newest. The cut to 90 has to come after the sort, or the
  // newest files, which stand last in the input, would be the ones lost.
  for (int i = 0; i < 97; ++i) many.push_back({"f" + std::to_string(i) + ".ana", i, 1, true});
  EXPECT_EQ(listing_entries(many, true).size(), 90u);
  EXPECT_EQ(listing_entries(many, true)[0].name, "f96.ana");
}

