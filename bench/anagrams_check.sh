#!/usr/bin/env bash
# Whole anagrams checked against the generators, as sets: rotaletterino --anagrams beside
# an -d /usr/share/dict/italian, an's lines brought to the program's alphabet (accents plain,
# capitals, each line's words sorted, lines with an apostrophe left out, duplicates merged); and
# beside wordplay -a -v where its rules agree: a list of the words in plain letters only, given to
# both. Not a timing: bench/anagrams_bench measures the time.
# Usage: bash bench/anagrams_check.sh [rotaletterino] [phrase...]
set -euo pipefail

bin="${1:-build/rotaletterino}"
shift || true
phrases=("$@")
if ((${#phrases[@]} == 0)); then
  phrases=("ciao mondo" "la vita e bella" "alessandro manzoni" "la divina commedia" "roma capitale"
           "carta da lettere")
fi
list=/usr/share/dict/italian
an=/usr/games/an
wordplay=/usr/games/wordplay
for need in "$bin" "$list" "$an"; do
  if [ ! -e "$need" ]; then
    echo "missing $need (build the program; sudo apt-get install witalian an wordplay)" >&2
    exit 2
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# Each line's words sorted, the lines sorted and merged.
sorted_lines() {
  awk '{
    n = split($0, w, " ")
    for (i = 2; i <= n; i++) { v = w[i]; j = i - 1; while (j > 0 && w[j] > v) { w[j + 1] = w[j]; j-- } w[j + 1] = v }
    line = w[1]; for (i = 2; i <= n; i++) line = line " " w[i]; print line
  }' | LC_ALL=C sort -u
}

# an's lines in the program's alphabet.
folded() {
  grep -v "'" | sed 's/[àáÀÁ]/a/g; s/[èéÈÉ]/e/g; s/[ìíÌÍ]/i/g; s/[òóÒÓ]/o/g; s/[ùúÙÚ]/u/g' | tr 'a-z' 'A-Z'
}

failed=0
compare() {  # name, ours, theirs
  local n_ours n_theirs
  n_ours=$(wc -l < "$2")
  n_theirs=$(wc -l < "$3")
  if cmp -s "$2" "$3"; then
    printf '  %-22s %-9s same %d anagrams\n' "$phrase" "$1" "$n_ours"
  else
    printf '  %-22s %-9s DIFFER: ours %d, theirs %d\n' "$phrase" "$1" "$n_ours" "$n_theirs"
    diff "$2" "$3" | head -n 5
    failed=1
  fi
}

grep -E '^[a-zA-Z]{2,}$' "$list" > "$work/plain.txt"
for phrase in "${phrases[@]}"; do
  ROTALETTERINO_WORDS="$list" "$bin" --anagrams "$phrase" | sorted_lines > "$work/ours.txt"
  "$an" -d "$list" "$phrase" | folded | sorted_lines > "$work/an.txt"
  compare an "$work/ours.txt" "$work/an.txt"
  if [ -x "$wordplay" ]; then
    ROTALETTERINO_WORDS="$work/plain.txt" "$bin" --anagrams "$phrase" | sorted_lines > "$work/ours.txt"
    "$wordplay" "${phrase// /}" -a -v -s -f "$work/plain.txt" | sorted_lines > "$work/wordplay.txt"
    compare wordplay "$work/ours.txt" "$work/wordplay.txt"
  fi
done
exit "$failed"
