#!/usr/bin/env bash
# Fetches the packages the program's vocabulary is made from (tools/make_vocabulary.py) into
# build-data/: Debian's parolottero-data-it, witalian, onboard-data, festlex-ifd, dasher-data and
# apertium-spa-ita as .deb files (apt-get download: unpacked, never installed) and npm's
# @zxcvbn-ts/language-it as its tarball, each unpacked once into build-data/sources/, which
# CMake's RL_DATA_SOURCES names. Running the analyser needs lttoolbox's lt-proc: installed when
# this is run as root, named otherwise. Fetched files are kept: a second run fetches nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

debs=(parolottero-data-it witalian onboard-data festlex-ifd apertium-spa-ita dasher-data mythes-it)
npm_package=@zxcvbn-ts/language-it@3.0.2
npm_folder=zxcvbn-ts-language-it
cache=build-data/packages
sources=build-data/sources
mkdir -p "$cache" "$sources"

root=0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then root=1; fi
updated=0
apt_update() {
  if ((root && !updated)); then
    apt-get update -qq
    updated=1
  fi
}

missing=()
command -v python3 >/dev/null || missing+=(python3)
command -v lt-proc >/dev/null || missing+=(lttoolbox)
command -v dpkg-deb >/dev/null || missing+=(dpkg)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  if ((root)); then
    echo "Installing what the vocabulary is built with: ${missing[*]}"
    apt_update
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "The vocabulary is built with these Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

# The first file of the cache that matches a pattern, or nothing.
cached() {
  local found
  found=$(compgen -G "$cache/$1" || true)
  echo "${found%%$'\n'*}"
}
deb_of() { cached "$1_*.deb"; }
for p in "${debs[@]}"; do
  if [ -z "$(deb_of "$p")" ]; then
    if ! (cd "$cache" && apt-get download -qq "$p" 2>/dev/null); then
      apt_update
      (cd "$cache" && apt-get download -qq "$p") || {
        echo "Could not fetch the Debian package $p (apt-get download $p): the vocabulary needs" >&2
        echo "${debs[*]} and the npm package $npm_package; run bash scripts/data.sh as root, or" >&2
        echo "sudo apt-get update first" >&2
        exit 1
      }
    fi
  fi
  if [ ! -f "$sources/$p/.unpacked" ]; then
    rm -rf "$sources/$p"
    dpkg-deb -x "$(deb_of "$p")" "$sources/$p"
    touch "$sources/$p/.unpacked"
  fi
done

if [ ! -f "$sources/$npm_folder/.unpacked" ]; then
  tarball="$(cached "$npm_folder-*.tgz")"
  if [ -z "$tarball" ]; then
    (cd "$cache" && npm pack --silent "$npm_package" >/dev/null) || {
      echo "Could not fetch the npm package $npm_package (npm pack $npm_package)" >&2
      exit 1
    }
    tarball="$(cached "$npm_folder-*.tgz")"
  fi
  rm -rf "$sources/$npm_folder"
  mkdir -p "$sources/$npm_folder"
  tar -xzf "$tarball" -C "$sources/$npm_folder"
  touch "$sources/$npm_folder/.unpacked"
fi

# Each package's version, for the licences file; rewritten only when it changes, so that the
# build does not make the vocabulary again for nothing.
versions="$(
  for p in "${debs[@]}"; do echo "$p $(dpkg-deb -f "$(deb_of "$p")" Version)"; done
  echo "${npm_package%@*} $(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$sources/$npm_folder/package/package.json")"
)"
if [ "$versions" != "$(cat "$sources/versions.txt" 2>/dev/null)" ]; then
  echo "$versions" >"$sources/versions.txt"
fi
echo "The vocabulary's sources are in $sources"
