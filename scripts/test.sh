#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them all.
# Installs what the machine lacks when run as root; names it otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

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

generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S . -B build-test "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DRL_TESTS=ON -DRL_SANITIZE=ON -DRL_WERROR=ON
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 300 | tee build-test/ctest.log

# A short fuzzing stage with clang's libFuzzer; a crash or a failed check fails the script.
if command -v clang++ >/dev/null; then
  cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DRL_FUZZ=ON
  cmake --build build-fuzz -j"$(nproc)" --target fuzz_ana_reader fuzz_listing_reader fuzz_key_decoder fuzz_word_list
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

# The tests' tally once more, as the last line, after the fuzzers' output.
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' build-test/ctest.log)
failed=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' build-test/ctest.log)
skipped=$(grep -c '(Skipped)' build-test/ctest.log || true)
echo "Tests: $((total - failed - skipped)) passed, ${failed} failed, ${skipped} skipped"
