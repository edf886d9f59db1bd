#!/usr/bin/env bash
# Best anagrams first, measured: how well the ranking finds real phrases (rank_check over a file of
# phrases), how long the best of a long phrase take, and the whole ranked list beside `an` on the
# same vocabulary. Prints the figures; asserts nothing.
# Usage: bash bench/ranking.sh [rotaletterino] [phrases file]
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-build/rotaletterino}"
phrases="${2:-../shared/ranking/phrases.txt}"
check="$(dirname "$phrases")/rank_check"
an=/usr/games/an
vocabulary="$(dirname "$bin")/vocabolario.txt"
for need in "$bin" "$vocabulary"; do
  [ -e "$need" ] || { echo "missing $need (build the program: cmake --preset release && cmake --build build)" >&2; exit 2; }
done

# shellcheck source=bench/seconds.sh
source bench/seconds.sh  # the project's root is the working folder from here

if [ -x "$check" ]; then
  echo "Phrase recovery ($phrases): rank of each phrase's own words among its letters' anagrams"
  "$check" --bin "$bin" "$phrases" | tail -n 4
else
  echo "no $check: phrase recovery skipped"
fi

echo
long="nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura"
echo "The 20 best of \"$long\": $(seconds 120 "$bin" --anagrams --limit 20 "$long") s"
echo "The 20 best of it at 8 words at most: $(seconds 120 "$bin" --anagrams --max-words 8 --limit 20 "$long") s"

echo
phrase="repubblica italiana"
best=$(seconds 300 "$bin" --anagrams --max-words 3 "$phrase")
words=$(seconds 300 "$bin" --anagrams --order words --max-words 3 "$phrase")
lines=$("$bin" --anagrams --max-words 3 "$phrase" | wc -l)
echo "\"$phrase\", 3 words at most, every anagram ($lines lines): best first $best s, by words $words s"
if [ -x "$an" ]; then
  theirs=$(seconds 300 "$an" -d "$vocabulary" -l 3 "$phrase")
  echo "an -d $vocabulary -l 3: $theirs s"
  awk -v b="$best" -v w="$words" -v a="$theirs" 'BEGIN { if (a > 0) printf "ratio to an: best first %.2f, by words %.2f\n", b / a, w / a }'
else
  echo "an not installed (sudo apt-get install an): no ratio"
fi
