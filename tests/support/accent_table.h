// The accented letters as a keyboard types them and the plain letter each is in a phrase, and the
// check that the key a backend gives for one reaches the entry prompt and the phrase editor as it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "support/key_table.h"
#include "text/edit_line.h"
#include "text/text.h"

namespace testing_support {

struct AccentedLetter {
  const char* typed;  // UTF-8
  bool capital;       // typed with SHIFT
  char plain;
};

// Every accented Latin letter of code page 437, and the capitals it lacks (À È Ì Ò Ù ...), which
// a keyboard types all the same.
inline const AccentedLetter kAccentedLetters[] = {
    {"à", false, 'A'}, {"á", false, 'A'}, {"â", false, 'A'}, {"ä", false, 'A'}, {"å", false, 'A'},
    {"Ä", true, 'A'},  {"Å", true, 'A'},  {"À", true, 'A'},  {"Á", true, 'A'},  {"Â", true, 'A'},
    {"è", false, 'E'}, {"é", false, 'E'}, {"ê", false, 'E'}, {"ë", false, 'E'},
    {"É", true, 'E'},  {"È", true, 'E'},  {"Ê", true, 'E'},  {"Ë", true, 'E'},
    {"ì", false, 'I'}, {"í", false, 'I'}, {"î", false, 'I'}, {"ï", false, 'I'},
    {"Ì", true, 'I'},  {"Í", true, 'I'},  {"Î", true, 'I'},  {"Ï", true, 'I'},
    {"ò", false, 'O'}, {"ó", false, 'O'}, {"ô", false, 'O'}, {"ö", false, 'O'},
    {"Ö", true, 'O'},  {"Ò", true, 'O'},  {"Ó", true, 'O'},  {"Ô", true, 'O'},
    {"ù", false, 'U'}, {"ú", false, 'U'}, {"û", false, 'U'}, {"ü", false, 'U'},
    {"Ü", true, 'U'},  {"Ù", true, 'U'},  {"Ú", true, 'U'},  {"Û", true, 'U'},
    {"ç", false, 'C'}, {"Ç", true, 'C'},  {"ñ", false, 'N'}, {"Ñ", true, 'N'},  {"ÿ", false, 'Y'},
};

// The press of the key that types the letter, for a backend's own table of presses.
inline TypedKey press_of(const AccentedLetter& a) {
  return {a.typed, PcKey::Typing, a.typed, a.capital, false, false, gives_key(console::Key{})};
}

// The keys a backend gave for one press of the letter: one key, which the entry prompt echoes,
// which gives the plain letter in the phrase typed there and goes into the phrase editor as it.
inline void expect_plain_in_phrase(const AccentedLetter& a, const std::vector<PressResult>& got) {
  SCOPED_TRACE(a.typed);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got[0].kind, PressResult::Kind::Key);
  const console::Key key = got[0].key;
  EXPECT_TRUE(key.is_printable()) << "the entry prompt would not echo it";
  EXPECT_EQ(text::normal_form(std::string("perch") + key.ch + " l'et" + key.ch),
            std::string("PERCH") + a.plain + " LET" + a.plain);
  text::EditLine line{"CIAO", 5};
  EXPECT_EQ(text::edit_key(line, key), text::EditOutcome::Changed);
  EXPECT_EQ(line.text, std::string("CIAO") + a.plain);
  EXPECT_EQ(line.pos, 6);
}

}  // namespace testing_support
