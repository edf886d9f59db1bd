# bash completion for rotaletterino                                    -*- shell-script -*-
# The program's options before --anagrams; after it, the options of the search (each takes a
# value, as the next word or after '='), --order its two orders and --words a file name; after
# "--" only the phrase's words, which nothing completes.

_rotaletterino() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  local i anagrams=0
  for ((i = 1; i < COMP_CWORD; i++)); do
    if ((anagrams)) && [[ ${COMP_WORDS[i]} == -- ]]; then
      return
    elif [[ ${COMP_WORDS[i]} == --anagrams ]]; then
      anagrams=1
    fi
  done

  if ((!anagrams)); then
    COMPREPLY=($(compgen -W '--help -h --version -V --window --anagrams' -- "$cur"))
    return
  fi

  # The option whose value this word is. bash splits "--words=FILE" into three words where '='
  # breaks words (its default); where it does not, the word is the option, '=' and the value.
  local option= value=$cur prefix=
  if [[ $cur == = ]]; then
    option=$prev value=
  elif [[ $prev == = ]] && ((COMP_CWORD >= 2)); then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} value=${cur#*=} prefix=$option=
  elif [[ $prev == -* ]]; then
    option=$prev
  fi
  case $option in
    --order)
      COMPREPLY=($(compgen -P "$prefix" -W 'best words' -- "$value"))
      return
      ;;
    --words | --add-words)
      compopt -o filenames 2>/dev/null
      local IFS=$'\n'
      COMPREPLY=($(compgen -P "$prefix" -f -- "$value"))
      return
      ;;
    --max-words | --min-length | --limit | --lengths)
      return  # a number, or a diagram of them
      ;;
    --with | --without | --drop | --add)
      return  # words or letters of the user's
      ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--max-words --min-length --limit --order --words --add-words --with --without --lengths
      --drop --add --count --no-names --change --related --' -- "$cur"))
  fi
} &&
  complete -F _rotaletterino rotaletterino
