#!/usr/bin/env zsh
# Completes words in an interactive zsh with the completion system on, as a
# user's TAB would, through a pseudo-terminal.
emulate -L zsh
setopt err_return
completion=${1:A}
dir=$(mktemp -d)
trap 'zpty -d shell 2>/dev/null; rm -rf $dir' EXIT
printf '%s\n' 'Apple a company' 'apple a fruit' 'applesauce a food' 'banana b' 'Zebra z' >$dir/dictionary.txt

zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "PS1='> '; fpath=(${completion:h} \$fpath); autoload -Uz compinit; compinit -u -D; cd ${(q)dir}"

# Types $1 and a TAB, then turns the command line into x=(...) and prints
# it after a marker that only the shell's expansion makes, so that the echo
# of what was typed cannot match.
complete_line() {
  local out
  zpty -w shell "$1"$'\t\C-ax=(\C-e); print -r -- ${(U):-result} $x; print -r -- ${(U):-done}'
  zpty -r shell out '*DONE*'
  [[ $out == *"RESULT $2"* ]] && return
  print -r -- "completing '$1': expected '$2', got:"
  print -r -- ${(q+)out}
  return 1
}

complete_line 'define BAN' 'define banana'
complete_line 'define APPLES' 'define applesauce'
complete_line 'define zeb' 'define Zebra'
complete_line 'define apple ban' 'define apple ban'
print "zsh completion works"
