# Sourced by zsh, makes `define` look in ./dictionary.txt where there is
# one and in the installed dictionary where there is none, and says so in
# one line once that is removed. When standard output is a terminal, a
# lookup of a word goes through ${DEFINE_PAGER-${PAGER:-less -FRX}} (a
# command and its arguments, split at blanks; DEFINE_PAGER=cat or an empty
# one turns it off), as git and man page theirs; when standard error is a
# terminal and the word is not found, the headwords that differ from it
# only in case, accents, punctuation or ß/ss follow there. The installed
# dictionary and the helper are found from this file's place, so any prefix
# works.

typeset -g _define_installed=${${(%):-%x}:A:h:h}/dictionary.txt
typeset -g _define_helper=${_define_installed:h:h:h}/lib/define/define-complete

# The lookup in the folder of the dictionary $1, of the words after it.
_define_lookup() {
  if [[ $1 == dictionary.txt ]]; then
    command define "${@[2,-1]}"
  else
    # -q: no chpwd hook may print into the lookup's output.
    (builtin cd -q -- ${1:h} && command define "${@[2,-1]}")
  fi
}

# Standard input to standard output, through the pager on a terminal.
_define_page() {
  local -a pager
  pager=(${=${DEFINE_PAGER-${PAGER:-less -FRX}}})
  if [[ -t 1 ]] && (( $#pager )) && (( $+commands[$pager[1]] )); then
    command $pager
  else
    command cat
  fi
}

define() {
  local dictionary=dictionary.txt out similar
  if [[ ! -e dictionary.txt ]]; then
    if [[ ! -e $_define_installed ]]; then
      print -ru2 -- "define: no dictionary.txt here, and $_define_installed has been removed"
      return 1
    fi
    dictionary=$_define_installed
  fi
  # Without a word, define prompts for one: nothing to page.
  if (( $# == 0 )) || [[ ! -t 1 && ! -t 2 ]]; then
    _define_lookup $dictionary "$@"
    return
  fi
  # The dot keeps the last newlines, which $(...) would drop.
  out=$(_define_lookup $dictionary "$@"; print -n .)
  print -rn -- ${out%.} | _define_page
  if [[ -t 2 && $out == $'No definition found\n.' && -x $_define_helper ]]; then
    similar=$($_define_helper --similar "$1" $dictionary)
    [[ -z $similar ]] || print -ru2 -- "Similar headwords: ${similar//$'\n'/ }"
  fi
  return 0
}
