#!/usr/bin/env zsh
# Completes words in an interactive zsh with the completion system on, as a
# user's TAB would, through a pseudo-terminal; then, for each prefix of
# completion_cases.txt, on the dictionary as it is and sorted as `sort -f`
# sorts it, puts every match on the line with the all-matches widget that
# the zsh manual describes for _all_matches.
emulate -L zsh
setopt err_return
completion=${1:A}
here=${0:A:h}
dir=$(mktemp -d)
trap 'zpty -d shell 2>/dev/null; rm -rf $dir' EXIT
printf '%s\n' 'Apple a company' 'apple a fruit' 'applesauce a food' 'banana b' 'Zebra z' >$dir/dictionary.txt
mkdir $dir/as-is $dir/sorted
cp $here/completion_dictionary.txt $dir/as-is/dictionary.txt
LC_ALL=C sort -f -s $here/completion_dictionary.txt >$dir/sorted/dictionary.txt

zmodload zsh/zpty
zpty shell LC_ALL=C.UTF-8 zsh -f -i
zpty -w shell "PS1='> '; fpath=(${completion:h} \$fpath); autoload -Uz compinit; compinit -u -D; cd ${(q)dir}"
zpty -w shell "zle -C all-matches complete-word _generic; bindkey '^Xa' all-matches"
zpty -w shell "zstyle ':completion:all-matches::::' completer _all_matches _complete"
zpty -w shell "zstyle ':completion:all-matches:*' insert true"

# Types $1 and the keys $2, then turns the command line into x=(...) and
# prints it after a marker that only the shell's expansion makes, so that
# the echo of what was typed cannot match.
typed_line() {
  local out
  zpty -w shell "$1$2"$'\C-ax=(\C-e); print -r -- ${(U):-result} $x; print -r -- ${(U):-done}'
  zpty -r shell out '*DONE*'
  out=${${(M)${(f)out}:#*RESULT *}##*RESULT }
  print -r -- ${out%$'\r'}
}

complete_line() {
  local got=$(typed_line "$1" $'\t')
  [[ $got == "$2" ]] && return
  print -r -- "completing '$1': expected '$2', got '$got'"
  return 1
}

complete_line 'define BAN' 'define banana'
complete_line 'define APPLES' 'define applesauce'
complete_line 'define zeb' 'define Zebra'
complete_line 'define apple ban' 'define apple ban'

local order line prefix want got failed=0
local -a cases
cases=(${(f)"$(<$here/completion_cases.txt)"})
for order in as-is sorted; do
  zpty -w shell "cd ${(q)dir}/$order"
  for line in ${cases:#\#*}; do
    prefix=${line%%$'\t'*}
    # Nothing offered leaves the prefix as it was typed.
    want=${${line#*$'\t'}:-$prefix}
    got=$(typed_line "define $prefix" $'\C-xa')
    got=$(print -rl -- ${${(s: :)got}[2,-1]} | LC_ALL=C sort | paste -sd ' ')
    if [[ $got != "$want" ]]; then
      print -r -- "completing 'define $prefix' ($order): expected '$want', got '$got'"
      failed=1
    fi
  done
done
(( ! failed ))
print "zsh completion works"
