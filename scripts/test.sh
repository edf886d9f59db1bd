#!/usr/bin/env bash
# Builds every test and runs them all, in stages: the Linux tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, the behaviour trace, ThreadSanitizer, the fuzzers, the Windows program
# and its tests under wine (the program itself in a tmux pane), the web page under node and
# Chromium, the Debian package (installed only into a throw-away root) and its AppStream metainfo.
#
#   bash scripts/test.sh             every stage
#   bash scripts/test.sh STAGE...    only those (bash scripts/test.sh --list names them)
#
# Installs what the chosen stages need when run as root; names it otherwise. Stages that do not
# wait for each other run side by side when the machine has the cores (RL_TEST_JOBS, nproc by
# default, shared out among them), each writing its log to build-stages/STAGE.log, printed whole
# when it fails. The tally at the end is read from the test runners' own reports: CTest's JUnit
# files and GoogleTest's XML.
set -euo pipefail
cd "$(dirname "$0")/.."

# The stages in the order they start. A stage that needs another's result waits for it when both
# run, and makes what it needs itself when run without it.
all_stages=(linux windows web tsan fuzz package trace metainfo)
declare -A about=(
  [linux]="the Linux build with ASan and UBSan and its CTest tests (unit, screens, e2e, window, completion)"
  [windows]="rotaletterino.exe and its tests cross-built with MinGW-w64, run under wine (uses linux's journey program)"
  [web]="the page built with emscripten, its tests under node and in headless Chromium"
  [tsan]="the whole-anagram search's threads under ThreadSanitizer"
  [fuzz]="the libFuzzer targets, RL_FUZZ_SECONDS each (skipped without clang++)"
  [package]="the Debian package: built, checked by lintian, unpacked in a throw-away root and run"
  [trace]="the behaviour trace against tools/trace_hashes.txt (uses linux's build)"
  [metainfo]="the package's AppStream metainfo, validated by appstreamcli (uses package's .deb)"
)
# What a stage waits for before it starts at all: another stage's event (see signal_event).
declare -A starts_after=([trace]="linux:built" [metainfo]="package:built")

usage() {
  echo "usage: bash scripts/test.sh [--list] [STAGE...]"
  echo "With no stage, every stage runs; the stages:"
  list_stages
}
list_stages() {
  local s
  for s in "${all_stages[@]}"; do printf '  %-9s %s\n' "$s" "${about[$s]}"; done
}

declare -A chosen=()
for arg in "$@"; do
  case "$arg" in
    --list) list_stages; exit 0 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "scripts/test.sh: unknown option '$arg'" >&2; usage >&2; exit 2 ;;
    *)
      if [ -z "${about[$arg]+set}" ]; then
        echo "scripts/test.sh: no stage named '$arg'; the stages are: ${all_stages[*]}" >&2
        exit 2
      fi
      chosen[$arg]=1 ;;
  esac
done
stages=()
for s in "${all_stages[@]}"; do
  if (($# == 0)) || [ -n "${chosen[$s]+set}" ]; then stages+=("$s"); fi
done
runs() { [[ " ${stages[*]} " == *" $1 "* ]]; }

# The Debian packages the chosen stages need; installed at once, before any stage starts.
missing=()
optional=()
need_cmd() { command -v "$1" >/dev/null || missing+=("$2"); }
need_pc() { pkg-config --exists "$1" 2>/dev/null || missing+=("$2"); }
need_file() { [ -f "$1" ] || missing+=("$2"); }
if runs linux || runs trace || runs tsan || runs windows || runs package || runs metainfo; then
  need_cmd cmake cmake
  need_cmd g++ g++
  need_cmd pkg-config pkg-config
  need_cmd python3 python3
  need_file /usr/include/gtest/gtest.h libgtest-dev
  need_pc vterm libvterm-dev
  # The window (rotaletterino --window): SDL2, SDL2_ttf and the VGA font.
  need_pc sdl2 libsdl2-dev
  need_pc SDL2_ttf libsdl2-ttf-dev
  need_file /usr/share/fonts/pc/Px_IBM_VGA9.ttf fonts-pc
fi
if runs linux; then
  need_cmd zsh zsh  # its completion of the command line, tested
  # Only the window's smoke test on an X server needs these; without them it is skipped.
  command -v Xvfb >/dev/null || optional+=(xvfb)
  command -v xdotool >/dev/null || optional+=(xdotool)
  command -v xwd >/dev/null || optional+=(x11-apps)
fi
if runs fuzz; then need_cmd cmake cmake; fi
# The Windows build and its tests: the cross compiler, GoogleTest's sources for it, wine to run
# them, tmux for the program's own journey, unzip for the zip unpacked as a user unpacks it.
if runs windows; then
  need_cmd x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
  need_file /usr/src/googletest/CMakeLists.txt googletest
  command -v wine >/dev/null || missing+=(wine wine64)
  need_cmd tmux tmux
  need_cmd unzip unzip
fi
# The page: emscripten and node (scripts/web.sh), headless Chromium driven by puppeteer-core
# (npm), the zip's check, the word list its tests read.
if runs web; then
  need_cmd cmake cmake
  need_cmd emcc emscripten
  need_cmd node nodejs
  need_cmd chromium chromium
  need_cmd npm npm
  need_cmd unzip unzip
  need_file /usr/share/fonts/pc/Px_IBM_VGA9.ttf fonts-pc
  need_file /usr/share/dict/italian witalian
fi
# The package's dependencies are worked out by dpkg-shlibdeps; lintian checks it.
if runs package || runs metainfo; then
  need_cmd dpkg-shlibdeps dpkg-dev
  need_cmd lintian lintian
fi
if runs metainfo; then need_cmd appstreamcli appstream; fi
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk 'NF && !seen[$0]++')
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
# The vocabulary's packages (fetched once into build-data/), which every build makes the
# program's vocabulary and its ranks from.
if [ "${stages[*]}" != fuzz ]; then bash scripts/data.sh; fi

generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
# The cores, shared out among the stages that run at once: one stage at a time below 8 cores,
# as many as leave each at least 4 cores above.
cores="${RL_TEST_JOBS:-$(nproc)}"
slots=$((cores / 4 < 2 ? 1 : cores / 4))
if ((slots > 3)); then slots=3; fi
if ((slots > ${#stages[@]})); then slots=${#stages[@]}; fi
jobs=$((cores / slots < 2 ? 2 : cores / slots))

logs=build-stages
mkdir -p "$logs"
for s in "${stages[@]}"; do rm -f "$logs/$s".{log,status,time} "$logs/$s".*.ok "$logs/$s".xml; done

# Marks a point a later stage may wait for (the linux build done, the package made).
signal_event() { touch "$logs/$1.$2.ok"; }
# Waits for a stage's event: 0 once it is there, 1 when that stage does not run this time (the
# caller then makes what it needs itself), 2 when the stage ended without it (it failed).
wait_for() {
  runs "$1" || return 1
  while [ ! -f "$logs/$1.$2.ok" ]; do
    [ -f "$logs/$1.status" ] && return 2
    sleep 1
  done
}
# The Linux test build, which the trace and the Windows journey use too; made here when the linux
# stage does not run this time.
linux_build() {
  local status=0
  wait_for linux built || status=$?
  case $status in
    0) return 0 ;;
    2) echo "The Linux build failed (build-stages/linux.log)" >&2; return 1 ;;
  esac
  cmake --preset test "${generator[@]}"
  cmake --build build-test -j"$jobs" --target "$@"
}

stage_linux() {
  cmake --preset test "${generator[@]}"
  cmake --build build-test -j"$jobs"
  signal_event linux built
  ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300 \
    --output-junit "$PWD/$logs/linux.xml"
}

# The behaviour trace: one hash over every screen, beep and file of long seeded key storms,
# against the hashes recorded in tools/trace_hashes.txt.
stage_trace() {
  linux_build trace
  ./build-test/trace --check tools/trace_hashes.txt
}

# ThreadSanitizer over the threads of the whole-anagram search (its worker and its printing), in
# a build of its own that makes only the test program holding them.
stage_tsan() {
  cmake --preset tsan "${generator[@]}"
  cmake --build build-tsan -j"$jobs" --target anagram_tests
  TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/anagram_tests --gtest_brief=1 \
    --gtest_output="xml:$PWD/$logs/tsan.xml"
}

# A short fuzzing stage with clang's libFuzzer; a crash or a failed check fails it.
stage_fuzz() {
  if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: the fuzzers are skipped"
    return 0
  fi
  cmake --preset fuzz "${generator[@]}"
  cmake --build build-fuzz -j"$jobs" --target fuzz_ana_reader fuzz_listing_reader fuzz_key_decoder fuzz_word_list
  local fuzz_seconds="${RL_FUZZ_SECONDS:-20}" target
  for target in ana_reader listing_reader key_decoder word_list; do
    # New inputs go to the scratch corpus (the first folder); the committed seeds stay as they are.
    mkdir -p "build-fuzz/corpus/$target" build-fuzz/artifacts
    echo "Fuzzing $target for ${fuzz_seconds} s"
    "build-fuzz/fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$target-" \
      "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>&1 | tail -n 12
  done
}

# Windows: rotaletterino.exe and the unit and screen tests, cross-built and linked statically,
# run under wine in a fresh prefix of the build folder (a CTest fixture makes it and keeps its
# server warm); the journey drives rotaletterino.exe in a tmux pane from the Linux test build.
# Left out of this build, with their reasons: the *_posix_test.cpp files (symbolic and hard links,
# FIFOs, devices, permission bits, signals, mounts, resource limits, /proc); skipped as they run,
# with GTEST_SKIP's reason: the cases that need two names differing only in case. The build also
# makes the zip handed out (the .exe, its vocabulary, the licences, LEGGIMI.txt), which the journey
# unpacks in an empty folder and starts the program from.
stage_windows() {
  # The GoogleTest reports the programs under wine write in build-win/ are the tally's: none is
  # left from an earlier run.
  rm -f build-win/*.xml
  cmake --preset windows "${generator[@]}" -DRL_WINE_JOURNEY="$PWD/build-test/tests/wine/wine_journey_tests"
  cmake --build build-win -j"$jobs"
  linux_build wine_journey_tests
  ctest --test-dir build-win --output-on-failure --timeout 900
}

# The web page: built with emscripten (scripts/web.sh); its unit and screen tests, its key table,
# painter and upload checks, and the behaviour trace run under node; the page itself driven in
# headless Chromium (Debian's) by puppeteer-core, which npm puts in the build folder.
stage_web() {
  bash scripts/web.sh -DRL_TESTS=ON -DRL_WERROR=ON
  [ -f build-web/npm/node_modules/puppeteer-core/package.json ] ||
    npm install --prefix build-web/npm --no-audit --no-fund --silent puppeteer-core@24
  ctest --test-dir build-web --output-on-failure -j"$jobs" --timeout 900 \
    --output-junit "$PWD/$logs/web.xml"
}

# The Debian package from a release build.
make_package() {
  cmake --preset package "${generator[@]}"
  cmake --build build-pkg -j"$jobs"
  rm -f build-pkg/rotaletterino_*.deb
  (cd build-pkg && cpack -G DEB)
}
the_package() { ls build-pkg/rotaletterino_*.deb; }
program_version() { sed -n 's/^project(rotaletterino VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt; }

# The package checked by lintian, unpacked into a throw-away root and started there: a copy the
# user installed is never touched.
stage_package() {
  make_package
  signal_event package built
  local package status=0 unpacked installed f version
  package="$(the_package)"
  # Two warnings are kept: no-manual-page for rotaletterino-window (it is started by
  # "rotaletterino --window", whose man page tells of it) and shared-library-lacks-prerequisites
  # for rotaletterino (linked statically as a position-independent program for its start-up time,
  # doc/performance.md).
  lintian --fail-on error --tag-display-limit 0 "$package" || status=$?
  unpacked="$(mktemp -d)"
  # Expanded now: the trap runs once the function and its locals are gone.
  trap "rm -rf '$unpacked'" EXIT
  dpkg-deb -x "$package" "$unpacked"
  installed="$("$unpacked/usr/bin/rotaletterino" --version || true)"
  for f in usr/share/doc/rotaletterino/copyright usr/share/man/man1/rotaletterino.1.gz \
           usr/share/bash-completion/completions/rotaletterino usr/share/zsh/vendor-completions/_rotaletterino; do
    [ -f "$unpacked/$f" ] || { echo "The package lacks /$f" >&2; installed=""; }
  done
  version="$(program_version)"
  if [ "$installed" != "ROTALETTERINO V $version" ]; then
    echo "The packaged program did not run: '$installed'" >&2
    status=1
  else
    echo "Package $package unpacked in a throw-away root and ran there ($installed)"
  fi
  return "$status"
}

# What software centres list: the package's AppStream metainfo, valid for appstreamcli with not even
# a hint left (no network: its addresses are not fetched), naming the launcher the package installs
# and the release the package is.
stage_metainfo() {
  local status=0 unpacked metainfo launcher release version
  wait_for package built || status=$?
  case $status in
    1) make_package ;;
    2) echo "The package was not built (build-stages/package.log)" >&2; return 1 ;;
  esac
  status=0
  unpacked="$(mktemp -d)"
  # Expanded now: the trap runs once the function and its locals are gone.
  trap "rm -rf '$unpacked'" EXIT
  dpkg-deb -x "$(the_package)" "$unpacked"
  metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
  if [ ! -f "${metainfo[0]}" ]; then
    echo "The package holds no AppStream metainfo in /usr/share/metainfo" >&2
    return 1
  fi
  appstreamcli validate --no-net --strict --pedantic --explain "${metainfo[@]}" || status=$?
  launcher="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")"
  release="$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "${metainfo[0]}" | head -n 1)"
  version="$(program_version)"
  if [ ! -f "$unpacked/usr/share/applications/$launcher" ]; then
    echo "The metainfo's launcher '$launcher' is not in the package's /usr/share/applications" >&2
    status=1
  fi
  if [ "$release" != "$version" ]; then
    echo "The metainfo's newest release is '$release', the program's version $version" >&2
    status=1
  fi
  return "$status"
}

# Runs one stage in the background, its output in its log, its exit status and time beside it.
start_stage() {
  local s=$1
  (
    # The stage runs in a shell of its own with errexit on: its first failing command ends it.
    # (Tested by || or if, the shell would run on past failures.)
    set +e
    began=$SECONDS
    if ((slots == 1)); then
      (set -e; "stage_$s") 2>&1 | tee "$logs/$s.log"
      status=${PIPESTATUS[0]}
    else
      (set -e; "stage_$s") >"$logs/$s.log" 2>&1
      status=$?
    fi
    echo $((SECONDS - began)) >"$logs/$s.time"
    echo "$status" >"$logs/$s.status"
  ) &
}
ready() {
  local after=${starts_after[$1]:-}
  [ -z "$after" ] || ! runs "${after%%:*}" || [ -f "$logs/${after%%:*}.${after#*:}.ok" ] ||
    [ -f "$logs/${after%%:*}.status" ]
}

echo "Stages: ${stages[*]} ($slots at a time, $jobs jobs each; logs in $logs/)"
began=$SECONDS
pending=("${stages[@]}")
running=()
failed_stages=()
while ((${#pending[@]} + ${#running[@]})); do
  still=()
  for s in "${running[@]}"; do
    if [ -f "$logs/$s.status" ]; then
      status=$(<"$logs/$s.status")
      if ((status)); then
        failed_stages+=("$s")
        if ((slots > 1)); then
          echo "=== $s failed (exit status $status) after $(<"$logs/$s.time") s; its log, $logs/$s.log:"
          cat "$logs/$s.log"
          echo "=== end of $s's log"
        else
          echo "=== $s failed (exit status $status) after $(<"$logs/$s.time") s"
        fi
      else
        echo "=== $s passed in $(<"$logs/$s.time") s ($logs/$s.log)"
      fi
    else
      still+=("$s")
    fi
  done
  running=("${still[@]}")
  still=()
  for s in "${pending[@]}"; do
    if ((${#running[@]} < slots)) && ready "$s"; then
      ((slots > 1)) || echo "=== $s: ${about[$s]}"
      start_stage "$s"
      running+=("$s")
    else
      still+=("$s")
    fi
  done
  pending=("${still[@]}")
  if ((${#running[@]})); then
    if ((slots == 1)); then wait -n || true; else sleep 1; fi
  fi
done
wait

echo
echo "Time taken ($((SECONDS - began)) s in all):"
for s in "${stages[@]}"; do printf '  %-9s %5d s\n' "$s" "$(<"$logs/$s.time")"; done

# The tally, from the runners' own reports: CTest's JUnit files for the Linux and web builds (one
# CTest test each), GoogleTest's XML for ThreadSanitizer's program and for every test case of the
# Windows programs under wine.
reports=()
runs linux && reports+=("Linux tests=$logs/linux.xml")
runs tsan && reports+=("ThreadSanitizer=$logs/tsan.xml")
runs windows && reports+=("Windows tests under wine=$(printf '%s,' build-win/*.xml)")
runs web && reports+=("Web tests=$logs/web.xml")
if ((${#reports[@]})); then
  python3 - "${reports[@]}" <<'EOF'
import os, sys
import xml.etree.ElementTree as ET

def outcome(case):
    # CTest: status run / fail / disabled / notrun (a skip's message begins SKIP_; any other
    # test that did not run, as a missing program or a failed fixture, counts as failed, as in
    # CTest's own summary). GoogleTest: a failure element, or result="skipped".
    if case.find('failure') is not None or case.find('error') is not None or case.get('status') == 'fail':
        return 'failed'
    if case.get('status') == 'disabled' or case.get('result') in ('skipped', 'suppressed'):
        return 'skipped'
    skipped = case.find('skipped')
    if case.get('status') == 'notrun':
        if skipped is not None and skipped.get('message', '').startswith('SKIP_'):
            return 'skipped'
        return 'failed' if case.get('result') is None else 'skipped'
    return 'skipped' if skipped is not None else 'passed'

total = {'passed': 0, 'failed': 0, 'skipped': 0}
for arg in sys.argv[1:]:
    name, files = arg.split('=', 1)
    files = [f for f in files.split(',') if f and os.path.isfile(f)]
    count = {'passed': 0, 'failed': 0, 'skipped': 0}
    for f in files:
        try:
            root = ET.parse(f).getroot()
        except ET.ParseError as e:
            print(f"{f}: not a whole report ({e})", file=sys.stderr)
            count['failed'] += 1
            continue
        for case in root.iter('testcase'):
            count[outcome(case)] += 1
    note = '' if files else ' (no report written)'
    print(f"{name}: {count['passed']} passed, {count['failed']} failed, {count['skipped']} skipped{note}")
    for k in total:
        total[k] += count[k]
print(f"Tests: {total['passed']} passed, {total['failed']} failed, {total['skipped']} skipped")
EOF
fi
if ((${#failed_stages[@]})); then
  for s in "${failed_stages[@]}"; do
    case $s in
      trace) echo "The behaviour trace differs from tools/trace_hashes.txt (or did not run)" >&2 ;;
      tsan) echo "ThreadSanitizer found a fault in the whole-anagram search's threads (or did not run)" >&2 ;;
      metainfo) echo "The AppStream metainfo is not valid" >&2 ;;
    esac
  done
  echo "Failed stages: ${failed_stages[*]} (their logs in $logs/)" >&2
  exit 1
fi
