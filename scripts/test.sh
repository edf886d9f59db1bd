#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them all; then
# cross-builds the Windows program and its tests with MinGW-w64 and runs them under wine (the
# program itself in a tmux pane); then builds the Debian package and installs it (as root).
# Installs what the machine lacks when run as root; names it otherwise. Says how long each part took.
set -euo pipefail
cd "$(dirname "$0")/.."

timings=()
stage_start=$SECONDS
# Records how long the stage just ended took.
stage_done() {
  timings+=("$(printf '%-34s %4d s' "$1" $((SECONDS - stage_start)))")
  stage_start=$SECONDS
}

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v pkg-config >/dev/null || missing+=(pkg-config)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
if ! pkg-config --exists vterm 2>/dev/null; then missing+=(libvterm-dev); fi
# The window (rotaletterino --window): SDL2, SDL2_ttf and the VGA font.
if ! pkg-config --exists sdl2 2>/dev/null; then missing+=(libsdl2-dev); fi
if ! pkg-config --exists SDL2_ttf 2>/dev/null; then missing+=(libsdl2-ttf-dev); fi
[ -f /usr/share/fonts/pc/Px_IBM_VGA9.ttf ] || missing+=(fonts-pc)
# The Windows build and its tests: the cross compiler, GoogleTest's sources for it, wine to run
# them, tmux for the program's own journey; the package's dependencies are worked out by
# dpkg-shlibdeps.
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
command -v wine >/dev/null || missing+=(wine wine64)
command -v tmux >/dev/null || missing+=(tmux)
command -v unzip >/dev/null || missing+=(unzip)  # the Windows zip, unpacked as a user unpacks it
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v lintian >/dev/null || missing+=(lintian)
command -v zsh >/dev/null || missing+=(zsh)  # its completion of the command line, tested
# The AppStream metainfo software centres read is checked with its own validator.
command -v appstreamcli >/dev/null || missing+=(appstream)
# Only the window's smoke test on an X server needs these; without them it is skipped.
optional=()
command -v Xvfb >/dev/null || optional+=(xvfb)
command -v xdotool >/dev/null || optional+=(xdotool)
command -v xwd >/dev/null || optional+=(x11-apps)

if ((${#missing[@]} + ${#optional[@]})); then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "Installing ${missing[*]} ${optional[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" "${optional[@]}"
  elif ((${#missing[@]})); then
    echo "The tests need these Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]} ${optional[*]}" >&2
    exit 1
  else
    echo "The window's smoke test is skipped without: ${optional[*]} (sudo apt-get install ${optional[*]})"
  fi
fi
stage_done "packages"
# The vocabulary's packages (fetched once into build-data/), which every build below makes the
# program's vocabulary and its ranks from.
bash scripts/data.sh
stage_done "vocabulary's packages"

generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
jobs="$(nproc)"
# Each build is a preset of CMakePresets.json.
cmake --preset test "${generator[@]}"
cmake --build build-test -j"$jobs"
stage_done "Linux build"
# A failing test must not stop the script before its tally: the status is kept for the end.
linux_status=0
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300 | tee build-test/ctest.log || linux_status=$?
stage_done "Linux tests"

# The behaviour trace: one hash over every screen, beep and file of long seeded key storms,
# against the hashes recorded in tools/trace_hashes.txt.
trace_status=0
./build-test/trace --check tools/trace_hashes.txt || trace_status=$?
stage_done "behaviour trace"

# ThreadSanitizer over the threads of the whole-anagram search (its worker and its printing), in
# a build of its own that makes only the test program holding them; a race fails the script at
# its end.
cmake --preset tsan "${generator[@]}"
cmake --build build-tsan -j"$jobs" --target anagram_tests
tsan_status=0
TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/anagram_tests --gtest_brief=1 || tsan_status=$?
stage_done "ThreadSanitizer"

# A short fuzzing stage with clang's libFuzzer; a crash or a failed check fails the script.
if command -v clang++ >/dev/null; then
  cmake --preset fuzz "${generator[@]}"
  cmake --build build-fuzz -j"$jobs" --target fuzz_ana_reader fuzz_listing_reader fuzz_key_decoder fuzz_word_list
  fuzz_seconds="${RL_FUZZ_SECONDS:-20}"
  for target in ana_reader listing_reader key_decoder word_list; do
    # New inputs go to the scratch corpus (the first folder); the committed seeds stay as they are.
    mkdir -p "build-fuzz/corpus/$target" build-fuzz/artifacts
    echo "Fuzzing $target for ${fuzz_seconds} s"
    "build-fuzz/fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$target-" \
      "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>&1 | tail -n 12
  done
else
  echo "clang++ not found: the fuzzers are skipped"
fi
stage_done "fuzzers"

# Windows: rotaletterino.exe and the unit and screen tests, cross-built and linked statically,
# run under wine in a fresh prefix of the build folder (a CTest fixture makes it and keeps its
# server warm); the journey drives rotaletterino.exe in a tmux pane from the Linux test build.
# Left out of this build, with their reasons: the *_posix_test.cpp files (symbolic and hard links,
# FIFOs, devices, permission bits, signals, mounts, resource limits, /proc); skipped as they run,
# with GTEST_SKIP's reason: the cases that need two names differing only in case. The build also
# makes the zip handed out (the .exe, its vocabulary, the licences, LEGGIMI.txt), which the journey
# unpacks in an empty folder and starts the program from.
cmake --preset windows "${generator[@]}" -DRL_WINE_JOURNEY="$PWD/build-test/tests/wine/wine_journey_tests"
cmake --build build-win -j"$jobs"
stage_done "Windows build"
rm -f build-win/*.xml
win_status=0
ctest --test-dir build-win --output-on-failure --timeout 900 | tee build-win/ctest.log || win_status=$?
stage_done "Windows tests under wine"

# The web page: built with emscripten (scripts/web.sh); its unit and screen tests, its key table,
# painter and upload checks, and the behaviour trace run under node; the page itself driven in
# headless Chromium (Debian's) by puppeteer-core, which npm puts in the build folder.
web_missing=()
command -v emcc >/dev/null || web_missing+=(emscripten)
command -v chromium >/dev/null || web_missing+=(chromium)
command -v npm >/dev/null || web_missing+=(npm)
command -v unzip >/dev/null || web_missing+=(unzip)
[ -f /usr/share/dict/italian ] || web_missing+=(witalian)
if ((${#web_missing[@]})); then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "Installing ${web_missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${web_missing[@]}"
  else
    echo "The web tests need these Debian packages: ${web_missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${web_missing[*]}" >&2
    exit 1
  fi
fi
bash scripts/web.sh -DRL_TESTS=ON -DRL_WERROR=ON
[ -f build-web/npm/node_modules/puppeteer-core/package.json ] ||
  npm install --prefix build-web/npm --no-audit --no-fund --silent puppeteer-core@24
stage_done "Web build"
web_status=0
ctest --test-dir build-web --output-on-failure -j"$jobs" --timeout 900 | tee build-web/ctest.log || web_status=$?
stage_done "Web tests (node, Chromium)"

# The Debian package from a release build, checked by lintian, unpacked into a throw-away root
# and started there: a copy the user installed is never touched.
cmake --preset package "${generator[@]}"
cmake --build build-pkg -j"$jobs"
(cd build-pkg && cpack -G DEB)
package="$(ls build-pkg/rotaletterino_*.deb)"
package_status=0
# Two warnings are kept: no-manual-page for rotaletterino-window (it is started by
# "rotaletterino --window", whose man page tells of it) and shared-library-lacks-prerequisites
# for rotaletterino (linked statically as a position-independent program for its start-up time,
# README's Performance section).
if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$package" || package_status=$?
else
  echo "lintian not found: the package is not checked (sudo apt-get install lintian)"
fi
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
installed="$("$unpacked/usr/bin/rotaletterino" --version || true)"
for f in usr/share/doc/rotaletterino/copyright usr/share/man/man1/rotaletterino.1.gz \
         usr/share/bash-completion/completions/rotaletterino usr/share/zsh/vendor-completions/_rotaletterino; do
  [ -f "$unpacked/$f" ] || { echo "The package lacks /$f" >&2; installed=""; }
done
version="$(sed -n 's/^project(rotaletterino VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
if [ "$installed" != "ROTALETTERINO V $version" ]; then
  echo "The packaged program did not run: '$installed'" >&2
  package_status=1
else
  echo "Package $package unpacked in a throw-away root and ran there ($installed)"
fi
stage_done "Debian package"

# What software centres list: the package's AppStream metainfo, valid for appstreamcli with not even
# a hint left (no network: its addresses are not fetched), naming the launcher the package installs
# and the release the package is.
metainfo_status=0
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
if [ ! -f "${metainfo[0]}" ]; then
  echo "The package holds no AppStream metainfo in /usr/share/metainfo" >&2
  metainfo_status=1
else
  appstreamcli validate --no-net --strict --pedantic --explain "${metainfo[@]}" || metainfo_status=$?
  launcher="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")"
  release="$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "${metainfo[0]}" | head -n 1)"
  if [ ! -f "$unpacked/usr/share/applications/$launcher" ]; then
    echo "The metainfo's launcher '$launcher' is not in the package's /usr/share/applications" >&2
    metainfo_status=1
  fi
  if [ "$release" != "$version" ]; then
    echo "The metainfo's newest release is '$release', the program's version $version" >&2
    metainfo_status=1
  fi
fi
stage_done "AppStream metainfo"

echo
echo "Time taken:"
printf '  %s\n' "${timings[@]}"

# The tests' tally once more, as the last line: every Linux test case (one CTest test each) and
# every Windows test case (from the GoogleTest reports of the programs run under wine).
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' build-test/ctest.log)
failed=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' build-test/ctest.log)
total=${total:-0}
failed=${failed:-0}
skipped=$(grep -c '(Skipped)' build-test/ctest.log || true)
read -r win_total win_failed win_skipped < <(cat build-win/*.xml 2>/dev/null | awk '
  /<testcase / { n++; failed = 0; if ($0 ~ /result="skipped"/) s++ }
  /<failure / { if (!failed) f++; failed = 1 }
  END { print n + 0, f + 0, s + 0 }')
echo "Windows tests under wine: $((win_total - win_failed - win_skipped)) passed, ${win_failed} failed, ${win_skipped} skipped"
# The web build's CTest tests: each test program under node, the page's scripts, the journey, the trace.
web_total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' build-web/ctest.log)
web_failed=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' build-web/ctest.log)
web_skipped=$(grep -c '(Skipped)' build-web/ctest.log || true)
echo "Web tests: $((web_total - web_failed - web_skipped)) passed, ${web_failed} failed, ${web_skipped} skipped"
echo "Tests: $((total - failed - skipped + win_total - win_failed - win_skipped + web_total - web_failed - web_skipped)) passed, $((failed + win_failed + web_failed)) failed, $((skipped + win_skipped + web_skipped)) skipped"
if ((trace_status)); then echo "The behaviour trace differs from tools/trace_hashes.txt" >&2; fi
if ((tsan_status)); then echo "ThreadSanitizer found a fault in the whole-anagram search's threads" >&2; fi
if ((metainfo_status)); then echo "The AppStream metainfo is not valid" >&2; fi
if ((linux_status || trace_status || tsan_status || win_status || web_status || package_status || metainfo_status)); then exit 1; fi
