#!/usr/bin/env bash
# scripts/test.sh's --list and its refusal of a stage it does not know, run on a copy of the
# script in an empty tree with apt-get, sudo, cmake and the compilers replaced by stubs that leave
# a mark: neither may install, build or write anything.
set -uo pipefail
script=$1
faults=0
fail() { echo "FAIL: $*" >&2; faults=$((faults + 1)); }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/repo/scripts" "$tree/stubs"
cp "$script" "$tree/repo/scripts/test.sh"
for tool in apt-get sudo cmake ctest ninja g++ clang++ emcc npm python3 wine; do
  printf '#!/bin/sh\necho %s >> "%s/called"\nexit 1\n' "$tool" "$tree" >"$tree/stubs/$tool"
  chmod +x "$tree/stubs/$tool"
done
run() {  # runs the copy; its stdout, stderr and exit status in out, err, status
  PATH="$tree/stubs:$PATH" bash "$tree/repo/scripts/test.sh" "$@" >"$tree/out" 2>"$tree/err"
  status=$?
}
untouched() {  # nothing called, nothing written beside the script
  if [ -f "$tree/called" ]; then fail "$1 ran: $(tr '\n' ' ' <"$tree/called")"; rm -f "$tree/called"; fi
  local left
  left=$(cd "$tree/repo" && find . -mindepth 1 ! -path ./scripts ! -path ./scripts/test.sh)
  [ -z "$left" ] || fail "$1 wrote: $left"
}

run --list
[ "$status" = 0 ] || fail "--list exits with $status"
[ ! -s "$tree/err" ] || fail "--list writes to stderr: $(cat "$tree/err")"
untouched "--list"
# One stage a line, its name first, then what it runs; every name once.
mapfile -t names < <(awk '{ print $1 }' "$tree/out")
((${#names[@]} >= 8)) || fail "--list names ${#names[@]} stages: $(cat "$tree/out")"
awk 'NF < 3 { bad = 1 } END { exit bad }' "$tree/out" || fail "a stage is listed without what it runs"
[ "$(printf '%s\n' "${names[@]}" | sort -u | wc -l)" = "${#names[@]}" ] || fail "a stage is listed twice"
for stage in linux windows web trace package; do
  printf '%s\n' "${names[@]}" | grep -qx "$stage" || fail "--list lacks the $stage stage"
done

# A stage it does not know, alone or after known ones: refused before anything runs.
for args in "nosuch" "linux nosuch" "--list-all"; do
  # shellcheck disable=SC2086
  run $args
  [ "$status" = 2 ] || fail "'$args' exits with $status, not 2"
  [ ! -s "$tree/out" ] || fail "'$args' writes to stdout: $(cat "$tree/out")"
  untouched "'$args'"
done
run linux nosuch
grep -q "no stage named 'nosuch'" "$tree/err" || fail "the refusal does not name the stage: $(cat "$tree/err")"
for stage in "${names[@]}"; do
  grep -qw -- "$stage" "$tree/err" || fail "the refusal does not list the stage $stage: $(cat "$tree/err")"
done
run --list-all
grep -q "unknown option '--list-all'" "$tree/err" || fail "an unknown option is not named: $(cat "$tree/err")"

exit $((faults > 0))
