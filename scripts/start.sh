#!/usr/bin/env bash
# Builds the program and starts it in the folder this is run from, which is where it keeps its
# files; arguments go to the program (--window, --help, ...). Installs what the window needs
# when run as root and the system has apt-get; without it the terminal program is built alone.
# Run through sudo, only the installing is done as root: the build and the program run as the
# user who called sudo, so that the files it writes in their folder stay theirs.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

missing=()
if ! pkg-config --exists sdl2 2>/dev/null; then missing+=(libsdl2-dev); fi
if ! pkg-config --exists SDL2_ttf 2>/dev/null; then missing+=(libsdl2-ttf-dev); fi
[ -f /usr/share/fonts/pc/Px_IBM_VGA9.ttf ] || missing+=(fonts-pc)
command -v pkg-config >/dev/null || missing+=(pkg-config)
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "Installing what the window needs: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "The window (--window) needs: ${missing[*]} (sudo apt-get install ${missing[*]}); building without it" >&2
  fi
fi

as_user=()
if [ "$(id -u)" = 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ] && command -v runuser >/dev/null; then
  as_user=(runuser -u "$SUDO_USER" --)
  # The build folder is the user's, also one an earlier run as root left behind.
  mkdir -p "$repo/build"
  chown -R "$SUDO_USER": "$repo/build"
fi

# The vocabulary's packages, fetched once into build-data/ (as root, lttoolbox is installed for
# them); without them the program is built all the same and uses the system's word list.
if bash "$repo/scripts/data.sh"; then
  if ((${#as_user[@]})); then chown -R "$SUDO_USER": "$repo/build-data"; fi
else
  echo "Building without the program's vocabulary (see above)" >&2
fi

echo "Building in $repo/build ..."
"${as_user[@]}" cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
"${as_user[@]}" cmake --build "$repo/build" -j"$(nproc)" >/dev/null
exec "${as_user[@]}" "$repo/build/rotaletterino" "$@"
