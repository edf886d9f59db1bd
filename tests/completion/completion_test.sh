#!/usr/bin/env bash
# bash's completion of rotaletterino, run as bash runs it: COMP_WORDS and COMP_CWORD set, the
# function complete names called, COMPREPLY read; then the options it offers against those
# rotaletterino --help lists, so that a new option is not left out.
# Usage: completion_test.sh COMPLETION_SCRIPT ROTALETTERINO
set -uo pipefail
script=$(realpath "$1")
program=$(realpath "$2")
source "$script"
failures=0

function_name=$(complete -p rotaletterino 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
if [ -z "$function_name" ]; then
  echo "FAIL: $script registers no completion function for rotaletterino" >&2
  exit 1
fi

# The completions of the last word, sorted, one a line.
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function_name" rotaletterino "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort
}

check() {
  local want=$1
  shift
  local got
  got=$(completions "$@" | paste -sd ' ' -)
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$*': got '$got', want '$want'" >&2
    failures=$((failures + 1))
  fi
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch lista.txt libro.txt 'le mie parole.txt' altro.ana
mkdir cartella

# The words as bash splits them: '=' is a word of its own where COMP_WORDBREAKS holds it.
check '--anagrams'                                                rotaletterino --an
check '--anagrams --help --version --window'                      rotaletterino --
check '--anagrams --help --version --window -V -h'                rotaletterino -
check '-- --add --add-words --change --count --drop --lengths --limit --max-words --min-length --no-names --order --related --with --without --words' rotaletterino --anagrams --
check '--lengths --limit'                                         rotaletterino --anagrams --l
check '--max-words --min-length'                                  rotaletterino --anagrams --limit 3 --m
check 'best words'                                                rotaletterino --anagrams --order ''
check 'words'                                                     rotaletterino --anagrams --order w
check 'best'                                                      rotaletterino --anagrams --order = b
check 'best words'                                                rotaletterino --anagrams --order =
check 'le mie parole.txt libro.txt lista.txt'                     rotaletterino --anagrams --words l
check 'libro.txt lista.txt'                                       rotaletterino --anagrams --max-words 2 --words li
check 'altro.ana cartella le mie parole.txt libro.txt lista.txt'  rotaletterino --anagrams --words ''
check 'lista.txt'                                                 rotaletterino --anagrams --words = lis
check 'altro.ana cartella le mie parole.txt libro.txt lista.txt'  rotaletterino --anagrams --words =
# A number is not guessed; after "--" every word is the phrase's, and a phrase is not completed.
check ''                                                          rotaletterino --anagrams --limit ''
check ''                                                          rotaletterino --anagrams --min-length = ''
check ''                                                          rotaletterino --anagrams -- -
check ''                                                          rotaletterino --anagrams roma -- l
# The search's options are not the program's before --anagrams, nor the other way round.
check ''                                                          rotaletterino --wor
check ''                                                          rotaletterino --anagrams --win
# Where '=' breaks no word, the option and its value come as one word, and so do the completions.
COMP_WORDBREAKS=${COMP_WORDBREAKS//=/}
check '--order=best --order=words'                                rotaletterino --anagrams --order=
check '--words=libro.txt --words=lista.txt'                       rotaletterino --anagrams --words=li

# Every option --help lists is offered where it belongs: those above the --anagrams line before it,
# those below after it.
help=$("$program" --help) || { echo "FAIL: $program --help failed" >&2; exit 1; }
# An option's line starts within six blanks; its help, wrapped, further in.
options() { grep -oE '^ {2,6}(-[A-Za-z], )?--[a-z-]+' | grep -oE -- '--?[A-Za-z-]+' | LC_ALL=C sort | paste -sd ' ' -; }
listed_before=$(sed -n '1,/^ *--anagrams /p' <<<"$help" | options)
listed_after=$(sed -n '/^ *--anagrams /,$p' <<<"$help" | sed 1d | options)
if [ -z "$listed_before" ] || [ -z "$listed_after" ]; then
  echo "FAIL: no options read from $program --help:" >&2
  echo "$help" >&2
  exit 1
fi
check "$listed_before" rotaletterino -
offered_after=$(completions rotaletterino --anagrams - | grep -vx -- -- | paste -sd ' ' -)
if [ "$offered_after" != "$listed_after" ]; then
  echo "FAIL: after --anagrams, offered '$offered_after', --help lists '$listed_after'" >&2
  failures=$((failures + 1))
fi

# An option --help shows taking a FILE completes file names.
while read -r file_option; do
  check 'libro.txt lista.txt' rotaletterino --anagrams "$file_option" li
done < <(grep -oE -- '^ {2,6}--[a-z-]+ FILE' <<<"$help" | grep -oE -- '--[a-z-]+')

if ((failures)); then
  echo "$failures completion cases failed" >&2
  exit 1
fi
echo "every completion case passed"
