// The window's font: where it is looked for, which files serve, the design found, the glyph sheet.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "window/window_font.h"
#include "window_support.h"

using window::FontSearchEnv;
using window::WindowFont;

namespace {

constexpr const char* kVga9 = "/usr/share/fonts/pc/Px_IBM_VGA9.ttf";
constexpr const char* kMda = "/usr/share/fonts/pc/Px_IBM_MDA.ttf";
constexpr const char* kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// SDL_ttf is started before each test and shut down after it. The fonts a test opens are locals of
// its body, so they are released before TearDown runs.
class WindowFontFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
  void TearDown() override { TTF_Quit(); }
  static void need(const char* path) {
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
  }
};

}  // namespace

TEST(WindowFontSearch, NamedFontFirstThenEachFontInEveryDataFolder) {
  // With both null fields the folders come from the home folder and the system defaults. The next
  // test fills those fields: the second replaces the home folder, the fourth is a colon-separated
  // list that replaces the system ones.
  const auto list = window::font_candidates(FontSearchEnv{"/x/mine.ttf", nullptr, "/h", nullptr});
  ASSERT_GE(list.size(), 5u);
  EXPECT_EQ(list[0], "/x/mine.ttf");
  EXPECT_EQ(list[1], "/h/.local/share/fonts/pc/Px_IBM_VGA9.ttf");
  EXPECT_EQ(list[2], "/usr/local/share/fonts/pc/Px_IBM_VGA9.ttf");
  EXPECT_EQ(list[3], "/usr/share/fonts/pc/Px_IBM_VGA9.ttf");
  // The folders vary fastest: entry 0 is the named font, 1 to 3 are the first font in the three
  // folders, and 4 starts the second font back at the home folder.
  EXPECT_EQ(list[4], "/h/.local/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  const auto dejavu = std::find(list.begin(), list.end(), "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  const auto unifont = std::find(list.begin(), list.end(), "/usr/share/fonts/opentype/unifont/unifont.otf");
  EXPECT_LT(dejavu, unifont);
  // A missing unifont would leave its iterator at the end, and the order check above would still
  // pass, so its presence is checked apart.
  EXPECT_NE(unifont, list.end());
}

TEST(WindowFontSearch, XdgFoldersReplaceTheDefaultsAndEmptyOnesCountForNothing) {
  // The last string splits into "", "", "/a" and "", of which only "/a" counts. With "/data" that
  // makes two folders, and 2 x 4 fonts gives the 8 entries.
  const auto list = window::font_candidates(FontSearchEnv{"", "/data", "/h", "::/a:"});
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], "/data/fonts/pc/Px_IBM_VGA9.ttf") << "no named font, no HOME folder";
  EXPECT_EQ(list[1], "/a/fonts/pc/Px_IBM_VGA9.ttf");
  EXPECT_EQ(list.size(), 8u) << "two folders, four font files";
}

TEST_F(WindowFontFile, BitmapDesignsAreFoundAtTheirDesignSize) {
  need(kVga9);
  need(kMda);
  std::string why;
  const auto vga = WindowFont::open(kVga9, why);
  ASSERT_NE(vga, nullptr) << why;
  EXPECT_EQ(vga->design(), (window::FontDesign{9, 16, true}));
  const auto mda = WindowFont::open(kMda, why);
  ASSERT_NE(mda, nullptr) << why;
  EXPECT_EQ(mda->design(), (window::FontDesign{9, 14, true}));
}

TEST_F(WindowFontFile, AnOutlineFontIsNoBitmapDesign) {
  need(kDejaVuMono);
  std::string why;
  const auto f = WindowFont::open(kDejaVuMono, why);
  ASSERT_NE(f, nullptr) << why;
  EXPECT_FALSE(f->design().bitmap);
  // The cast keeps the division from being done in integers, where a width below the height would
  // give 0.
  EXPECT_NEAR(double(f->design().width) / f->design().height, 0.52, 0.05);
}

TEST_F(WindowFontFile, FilesThatCannotServeSayWhy) {
  need(kDejaVuSans);
  window_test::TempFolder dir;
  const std::string junk = dir.path() + "/junk.ttf";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the font is opened.
  std::ofstream(junk) << "not a font";
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {dir.path() + "/missing.ttf", "no such file"},
      {junk, junk.c_str()},
      {kDejaVuSans, "not a fixed-width font"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a reason left by the case before can't satisfy the check.
    std::string why;
    EXPECT_EQ(WindowFont::open(c.path, why), nullptr) << c.path;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST_F(WindowFontFile, FindTakesTheFirstThatServesAndReportsOnlyFilesThatExist) {
  need(kVga9);
  need(kDejaVuSans);
  std::string why;
  // In order: a missing file, a font that exists but isn't fixed-width, the one that serves, and
  // one that would serve too but comes later.
  const auto f = WindowFont::find({"/nowhere/a.ttf", kDejaVuSans, kVga9, kDejaVuMono}, why);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->path(), kVga9);
  EXPECT_EQ(why.find("/nowhere"), std::string::npos);
  EXPECT_NE(why.find(kDejaVuSans), std::string::npos);
}

TEST_F(WindowFontFile, GlyphSheetHoldsEveryGlyphAtTheRasterSize) {
  need(kVga9);
  need(kDejaVuMono);
  std::string why;
  const auto vga = WindowFont::open(kVga9, why);
  ASSERT_NE(vga, nullptr);
  const window::GlyphSheet sheet = vga->render(32);
  ASSERT_TRUE(sheet.surface);
  EXPECT_EQ(sheet.slot_width, 9) << "a bitmap design stays at its own size; the copy scales it";
  EXPECT_EQ(sheet.slot_height, 16);
  // The sheet is 16 glyphs across, here 144 pixels.
  EXPECT_EQ(sheet.surface->w, 16 * 9);
  EXPECT_TRUE(sheet.blank[' ']);
  EXPECT_TRUE(sheet.blank[0]);
  EXPECT_TRUE(sheet.blank[0xFF]);
  for (int b : {1, 65, 0x8A, 0xB0, 0xDB, 0xFE}) EXPECT_FALSE(sheet.blank[static_cast<std::size_t>(b)]) << b;

  const auto mono = WindowFont::open(kDejaVuMono, why);
  ASSERT_NE(mono, nullptr);
  const window::GlyphSheet big = mono->render(37);
  // A glyph taller than the 37 asked for would not fit its cell; up to three pixels short is
  // accepted.
  EXPECT_LE(big.slot_height, 37) << "an outline font is rendered for the cell";
  EXPECT_GE(big.slot_height, 34);
  EXPECT_FALSE(big.blank['A']);
}
