#!/usr/bin/env zsh
# zsh's completion of rotaletterino, run as zsh runs it: an interactive zsh of its own in a
# pseudo-terminal, the completion system started on the folder of _rotaletterino, a command line
# typed and completed, every match the completion adds written down; then the options it offers
# against those rotaletterino --help lists.
# Usage: zsh_completion_test.zsh COMPLETION_FOLDER ROTALETTERINO
emulate -L zsh
zmodload zsh/zpty || { print -u2 "FAIL: no zsh/zpty"; exit 1 }
completions_dir=${1:A}
program=${2:A}
integer failures=0

folder=$(mktemp -d)
trap 'rm -rf $folder' EXIT
cd $folder || exit 1
touch lista.txt libro.txt 'le mie parole.txt' altro.ana
mkdir cartella
found=$folder/found

# The completions of a command line, sorted, one a line.
completions() {
  rm -f $found
  zpty z zsh -f -i
  zpty -w z "fpath=($completions_dir \$fpath); autoload -Uz compinit; compinit -u -D"
  zpty -w z "compadd () { local -a m; builtin compadd -O m \"\$@\"; print -r -l -- \$m >> $found; builtin compadd \"\$@\" }"
  zpty -w z "_found_all () { print -r -- '<<end>>' >> $found }; zle -N _found_all"
  zpty -w z 'zle -C found-complete complete-word _main_complete; bindkey "^T" found-complete; bindkey "^Y" _found_all'
  zpty -n -w z "$1"$'\x14\x19'
  integer i
  for (( i = 0; i < 400; i++ )); do
    [[ -f $found ]] && grep -q '<<end>>' $found && break
    sleep 0.05
  done
  zpty -d z
  if ! grep -q '<<end>>' $found 2>/dev/null; then
    print -u2 "FAIL: '$1': zsh never finished completing"
    (( failures++ ))
  fi
  # A file name comes both as it is and quoted for the command line: the same match.
  grep -v -e '<<end>>' -e '^$' $found | sed 's/\\\(.\)/\1/g' | LC_ALL=C sort -u
}

check() {
  local want=$1 line=$2 got
  got=$(completions $line | paste -sd ' ' -)
  if [[ $got != $want ]]; then
    print -u2 "FAIL: '$line': got '$got', want '$want'"
    (( failures++ ))
  fi
}

check '--anagrams'                                                 'rotaletterino --an'
check '--anagrams --help --version --window -V -h'                 'rotaletterino -'
check '--add --add-words --change --count --drop --lengths --limit --max-words --min-length --no-names --order --related --with --without --words' 'rotaletterino --anagrams --'
check '--lengths --limit'                                          'rotaletterino --anagrams roma --l'
check 'best words'                                                 'rotaletterino --anagrams --order '
check 'words'                                                      'rotaletterino --anagrams --order=w'
check 'le mie parole.txt libro.txt lista.txt'                      'rotaletterino --anagrams --words l'
check 'libro.txt lista.txt'                                        'rotaletterino --anagrams --limit 2 --words=li'
# A number is not guessed; after "--" every word is the phrase's; the search's options are not
# the program's before --anagrams, and nothing follows --help.
check ''                                                           'rotaletterino --anagrams --limit '
check ''                                                           'rotaletterino --anagrams -- -'
check ''                                                           'rotaletterino --wor'
check ''                                                           'rotaletterino --help -'

# Every option --help lists is offered where it belongs, and one taking a FILE completes files.
help=$($program --help) || { print -u2 "FAIL: $program --help failed"; exit 1 }
options() { grep -oE '^ {2,6}(-[A-Za-z], )?--[a-z-]+' | grep -oE -- '--?[A-Za-z-]+' | LC_ALL=C sort | paste -sd ' ' - }
listed_before=$(print -r -- $help | sed -n '1,/^ *--anagrams /p' | options)
listed_after=$(print -r -- $help | sed -n '/^ *--anagrams /,$p' | sed 1d | options)
check $listed_before 'rotaletterino -'
check $listed_after 'rotaletterino --anagrams --'
for option in $(print -r -- $help | grep -oE -- '^ {2,6}--[a-z-]+ FILE' | grep -oE -- '--[a-z-]+'); do
  check 'libro.txt lista.txt' "rotaletterino --anagrams $option li"
done

if (( failures )); then
  print -u2 "$failures zsh completion cases failed"
  exit 1
fi
print "every zsh completion case passed"
