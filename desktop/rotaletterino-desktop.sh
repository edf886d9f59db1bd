#!/bin/sh
# Starts the window from the desktop's launcher in a folder of its own, made on first use.
# The program keeps its files in the folder it starts in, and a desktop starts programs in the
# home folder, where its .ana files, text exports and dir.dir would lie among the user's own.
dir="$HOME/Rotaletterino"
mkdir -p "$dir" && cd "$dir" || exit 1
exec "$(dirname "$0")/../../bin/rotaletterino" --window "$@"
