#!/usr/bin/env bash
# Builds the program as a web page into build-web/site/: rotaletterino.html, its .js and .wasm, the
# VGA font and the program's vocabulary with its ranks (made from the packages scripts/data.sh
# fetches; -DRL_WEB_WORDS=FILE serves another list in its place), each with its licence. Any static web server serves that folder, for example:
#   cd build-web/site && python3 -m http.server 8000     then open http://localhost:8000/rotaletterino.html
# Installs emscripten and the font when run as root; names what is missing otherwise. Arguments go
# to CMake (-DRL_TESTS=ON also builds the tests, run under node by ctest --test-dir build-web).
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
command -v cmake >/dev/null || missing+=(cmake)
[ -f /usr/share/fonts/pc/Px_IBM_VGA9.ttf ] || missing+=(fonts-pc)
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "The web build needs these Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
# The vocabulary's packages, fetched once into build-data/ (installing lttoolbox as root).
bash scripts/data.sh

generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
emcmake cmake -S . -B build-web "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build-web -j"$(nproc)"
echo "The page is in build-web/site/: cd build-web/site && python3 -m http.server 8000, then open"
echo "http://localhost:8000/rotaletterino.html"
