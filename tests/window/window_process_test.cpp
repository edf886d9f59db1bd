// The real binary with --window: refused at once where there is no display to show it on, and a
// smoke run on an X server (Xvfb) driven by xdotool where those are installed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "window_children.h"
#include "window_support.h"

using namespace std::chrono_literals;

namespace {

using window_test::Child;
using window_test::EnvChanges;
using window_test::finish;
using window_test::on_path;
using window_test::run;
using window_test::spawn;
using window_test::Xvfb;

// A file that does not exist yet gives an empty string, not an error, so the smoke test can poll
// the debug log before the program has created it.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Overlapping matches count too, because the search resumes one character after the last hit: "aa"
// is found twice in "aaa".
std::size_t count(const std::string& hay, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

// One pixel of an xwd dump (ZPixmap, true colour), as 0xRRGGBB.
std::optional<std::uint32_t> xwd_pixel(const std::string& dump, int x, int y) {
  // The header fields read below reach up to field 19, which ends at byte 80, so 100 bytes cover
  // them all; an empty dump from a failed xwd stops here.
  if (dump.size() < 100) return std::nullopt;
  // Header fields are 32-bit values stored most significant byte first; putting them together byte
  // by byte gives the same result on a host of either byte order.
  const auto field = [&](int i) {
    const auto* p = reinterpret_cast<const unsigned char*>(dump.data()) + i * 4;
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
  };
  const std::uint32_t header = field(0), byte_order = field(7), bits = field(11), line = field(12), colors = field(19);
  // The pixels follow the header and a colour table of 12 bytes an entry. With 32 bits a pixel and
  // lines of 5760 bytes, pixel (4, 4) lies 4 * 5760 + 4 * 4 = 23056 bytes after that table.
  const std::size_t at = header + colors * 12 + static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x) * (bits / 8);
  // A truncated dump, or a position past its end, gives no value, so the loop below never reads
  // outside the string.
  if (at + bits / 8 > dump.size()) return std::nullopt;
  std::uint32_t v = 0;
  for (std::uint32_t i = 0; i < bits / 8; ++i) {
    const auto b = static_cast<unsigned char>(dump[at + i]);
    // Byte order 0 means least significant byte first: the bytes AA 00 00 00 give 0x0000AA, and so
    // do 00 00 00 AA in the other order, where each byte shifts the earlier ones up.
    v |= byte_order == 0 ? static_cast<std::uint32_t>(b) << (8 * i) : (v << 8 | b);
  }
  // A 32-bit pixel has a fourth byte beyond its three colours; it is dropped so that it cannot
  // upset the comparison.
  return v & 0xFFFFFF;
}

}  // namespace

TEST(WindowProcess, WithoutADisplayItSaysSoAndEndsAtOnce) {
  window_test::TempFolder dir;
  struct Case {
    const char* what;
    EnvChanges env;
    const char* says;
  };
  const Case cases[] = {
      {"no display variable", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
       "neither DISPLAY nor WAYLAND_DISPLAY"},
      {"a display nobody answers on: SDL would fall back on its offscreen driver",
       {{"DISPLAY", ":4093"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}},
       "cannot reach the graphical display"},
  };
  for (const Case& c : cases) {
    std::string out;
    const auto code = run({RL_BINARY, "--window"}, c.env, out);
    // This has to be an ASSERT: the next line dereferences the code, which is empty when the
    // program did not end by itself.
    ASSERT_TRUE(code.has_value()) << c.what << ": still running, invisibly";
    EXPECT_NE(*code, 0) << c.what;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.what << ": " << out;
    // The display libraries' own complaints never reach the user.
    EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << c.what << ": " << out;
  }
}

TEST(WindowProcess, AFontThatIsNotARegularFileIsRefusedAtOnce) {
  window_test::TempFolder dir;
  const std::string fifo = dir.path() + "/font.ttf";
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so the
  // program must look at the file's type before opening it. Mode 0600 lets the owner read it,
  // which leaves the type as the reason for refusal.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string out;
  // No other font to fall back on, so that the program ends once the FIFO is refused.
  const auto code = run({RL_BINARY, "--window"},
                        {{"SDL_VIDEODRIVER", "offscreen"},
                         {"ROTALETTERINO_FONT", fifo},
                         {"XDG_DATA_HOME", "/nonexistent"},
                         {"XDG_DATA_DIRS", "/nonexistent"}},
                        out);
  ASSERT_TRUE(code.has_value()) << "still waiting to open the FIFO";
  EXPECT_EQ(*code, 1);
  EXPECT_NE(out.find("ROTALETTERINO_FONT: " + fifo + ": not a regular file"), std::string::npos) << out;
}

TEST(WindowProcess, TheTerminalProgramAloneSaysItsWindowProgramIsMissing) {
  window_test::TempFolder dir;
  const std::string alone = dir.path() + "/rotaletterino";
  // Only this one binary is copied into the empty folder, so no window program stands beside it.
  std::filesystem::copy_file(RL_BINARY, alone);
  std::filesystem::permissions(alone, std::filesystem::perms::owner_all);
  std::string out;
  const auto code = run({alone, "--window"}, {}, out);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 2);
  // The message must name the copy's own folder, which shows that the window program is looked for
  // next to the launcher.
  EXPECT_NE(out.find(dir.path() + "/rotaletterino-window, which cannot be run"), std::string::npos) << out;
  EXPECT_EQ(out.find("SDL2"), std::string::npos) << "it was built with SDL2: " << out;
}

TEST(WindowProcess, WithoutAFontItSaysHowToGetOne) {
  std::string out;
  // The offscreen driver keeps a missing display from ending the run first, and the two XDG paths
  // lead nowhere, so that an installed font is not found in their place.
  const auto code = run({RL_BINARY, "--window"},
                        {{"SDL_VIDEODRIVER", "offscreen"},
                         {"ROTALETTERINO_FONT", "/nonexistent/mine.ttf"},
                         {"XDG_DATA_HOME", "/nonexistent"},
                         {"XDG_DATA_DIRS", "/nonexistent"}},
                        out);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 1);
  EXPECT_NE(out.find("ROTALETTERINO_FONT: /nonexistent/mine.ttf: no such file"), std::string::npos) << out;
  EXPECT_NE(out.find("apt-get install fonts-pc"), std::string::npos) << out;
}

TEST(WindowProcess, SmokeOnAnXServerWithKeysFromXdotool) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed (Debian: xvfb, xdotool)";
  }
  if (!window_test::font_installed()) GTEST_SKIP() << "no font for the window (fonts-pc)";
  Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  window_test::TempFolder dir;
  window_test::TempFolder logs;
  const std::string log = logs.path() + "/debug.log";
  const EnvChanges env = {
      {"DISPLAY", x.display()},
      {"WAYLAND_DISPLAY", std::nullopt},
      {"SDL_VIDEODRIVER", std::nullopt},
      {"SDL_RENDER_DRIVER", std::nullopt},  // the renderer SDL picks for a user
      {"SDL_VIDEO_EGL_DRIVER", std::nullopt},
      {"SDL_AUDIODRIVER", "dummy"},
      {"RL_DEBUG_LOG", log},
      // The X and D-Bus libraries SDL loads keep allocations to the end; LeakSanitizer's report
      // would replace the exit code this test reads. Leaks of our own are looked for in-process.
      {"ASAN_OPTIONS", "detect_leaks=0"},
  };
  // Started with spawn and not run, because the program has to stay alive while xdotool works on
  // it; finish collects its exit code and output at the end.
  Child program = spawn({RL_BINARY, "--window"}, env, dir.path());
  std::string program_output;

  // The arguments are taken by value so that the tool's name can be put in front; args[1] is then
  // the subcommand, which a failure message names. A failure is recorded but the output is still
  // returned, so callers check what they need from it.
  const auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::string out;
    const auto code = run(args, {{"DISPLAY", x.display()}}, out, 30s);
    EXPECT_EQ(code, 0) << args[1] << ": " << out;
    return out;
  };
  std::istringstream found(xdotool({"search", "--sync", "--name", "^ROTALETTERINO V 1\\.4$"}));
  std::string window;
  // The search prints one window id a line, and the first match is used from here on.
  std::getline(found, window);
  ASSERT_FALSE(window.empty()) << "the window with the program's title never appeared";

  const std::string geometry = xdotool({"getwindowgeometry", "--shell", window});
  // 80 columns of 18 pixels make 1440, and 25 rows of 32 make 800: the 9x16 font doubled.
  EXPECT_NE(geometry.find("WIDTH=1440"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=800"), std::string::npos) << "cells of 32, twice the VGA font's 16";
  EXPECT_NE(xdotool({"search", "--class", "rotaletterino"}).find(window), std::string::npos)
      << "the window's class names the launcher";

  // Wait for the first frame, then read a pixel of the banner: the program's blue.
  for (int i = 0; i < 500 && count(file_text(log), "frame ") == 0; ++i) std::this_thread::sleep_for(10ms);
  if (on_path("xwd")) {
    std::string dump;
    // The exit code is not checked: a failed dump has no pixel to read, and an empty optional
    // differs from the expected blue, so the next line fails.
    run({"xwd", "-silent", "-id", window}, {{"DISPLAY", x.display()}}, dump);
    EXPECT_EQ(xwd_pixel(dump, 4, 4), 0x0000AAu) << "the banner's blue background in row 1";
  }

  // Without a window argument xdotool sends keys to whichever window has the focus, so the focus
  // must have arrived before the first key.
  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", "Return"});  // "Nuova frase da anagrammare"
  xdotool({"type", "--delay", "30", "ciao"});
  // Waits up to about five seconds for the last letter to be logged, so that Ctrl+C does not
  // overtake the typing. Running out of time is not a failure here; the counts at the end show the
  // missing key.
  for (int i = 0; i < 500 && count(file_text(log), "key 'o'") == 0; ++i) std::this_thread::sleep_for(10ms);
  xdotool({"key", "ctrl+c"});
  // 130 is 128 + 2, the shell's customary status for a program ended by SIGINT.
  EXPECT_EQ(finish(program, program_output), 130) << program_output;

  // Read only once the program has ended, so that its last key is in the log too.
  const std::string keys = file_text(log);
  for (const char* k : {"key ENTER", "key 'c'", "key 'i'", "key 'a'", "key 'o'", "key CTRL+C"}) {
    EXPECT_EQ(count(keys, k), 1u) << k << " once, from the key press or its text but not both\n" << keys;
  }
}
