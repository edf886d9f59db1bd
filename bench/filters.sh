#!/usr/bin/env bash
# The puzzle-maker's options, measured on the program's own vocabulary: --count against the number
# of lines of the whole output, --with, --without and --lengths against the whole output filtered
# by hand (the same lines in the same order), and how long --count takes on a long phrase.
# Prints the figures; asserts nothing.
# Usage: bash bench/filters.sh [rotaletterino]
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-build/rotaletterino}"
[ -x "$bin" ] || { echo "missing $bin (build the program: cmake --preset release && cmake --build build)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/seconds.sh
source bench/seconds.sh  # the project's root is the working folder from here

same() { cmp -s "$1" "$2" && echo same || echo DIFFERENT; }

for order in best words; do
  phrase="repubblica italiana"
  opts=(--anagrams --order "$order" --max-words 3)
  "$bin" "${opts[@]}" "$phrase" >"$work/all"
  lines=$(wc -l <"$work/all")
  echo "\"$phrase\", --order $order, 3 words at most: $lines lines ($(seconds 300 "$bin" "${opts[@]}" "$phrase") s)"
  echo "  --count: $("$bin" "${opts[@]}" --count "$phrase") ($(seconds 60 "$bin" "${opts[@]}" --count "$phrase") s)"
  # --with ALBA: the lines holding the word.
  grep -E '(^| )ALBA( |$)' "$work/all" >"$work/hand" || true
  "$bin" "${opts[@]}" --with alba "$phrase" >"$work/got"
  echo "  --with alba: $(wc -l <"$work/got") lines, $(same "$work/hand" "$work/got") as the whole output filtered ($(seconds 60 "$bin" "${opts[@]}" --with alba "$phrase") s)"
  # --without IL: the lines without it.
  grep -vE '(^| )IL( |$)' "$work/all" >"$work/hand" || true
  "$bin" "${opts[@]}" --without il "$phrase" >"$work/got"
  echo "  --without il: $(wc -l <"$work/got") lines, $(same "$work/hand" "$work/got") ($(seconds 60 "$bin" "${opts[@]}" --without il "$phrase") s)"
  # --lengths 8,10: the lines of one word of 8 and one of 10, the 8 first.
  awk 'NF == 2 && ((length($1) == 8 && length($2) == 10) || (length($1) == 10 && length($2) == 8)) {
         if (length($1) == 8) print $1 " " $2; else print $2 " " $1 }' "$work/all" >"$work/hand"
  "$bin" "${opts[@]}" --lengths 8,10 "$phrase" >"$work/got"
  echo "  --lengths 8,10: $(wc -l <"$work/got") lines, $(same "$work/hand" "$work/got") ($(seconds 60 "$bin" "${opts[@]}" --lengths 8,10 "$phrase") s)"
done

echo
long="nel mezzo del cammin di nostra vita"
for words in 3 4 6; do
  echo "--count \"$long\" at $words words at most: $(timeout 600 "$bin" --anagrams --count --max-words "$words" "$long" || echo "over 600 s") ($(seconds 600 "$bin" --anagrams --count --max-words "$words" "$long") s)"
done
