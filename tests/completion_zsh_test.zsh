#!/usr/bin/env zsh
# Completes words in an interactive zsh with the completion system on, as a
# user's TAB would, through a pseudo-terminal, with the completion that the
# build in $1 installs: set up by a plain compinit, and by the zshrc that
# Debian recommends to a new user (compinit with its styles) where zsh
# has it. A TAB puts on the line what all the headwords begin with when
# that is longer than the word, and otherwise keeps the word as typed and
# lists them. Then, under the C locale and C.UTF-8, for each
# prefix of completion_cases.txt, puts every match on the line with the
# all-matches widget that the zsh manual describes for _all_matches: on
# ./dictionary.txt as it is and sorted as `sort -f` sorts it, and in a
# folder without one, on the installed dictionary; then, that removed too,
# nothing is offered.
emulate -L zsh
setopt err_return
build=${1:A}
here=${0:A:h}
dir=$(mktemp -d)
trap 'zpty -d shell 2>/dev/null; rm -rf $dir' EXIT
bash $here/stage_install.sh $build $dir/prefix
completion=$dir/prefix/share/zsh/site-functions/_define
installed=$dir/prefix/share/define/dictionary.txt
printf '%s\n' 'Apple a company' 'apple a fruit' 'applesauce a food' 'banana b' 'Zebra z' 'München m' 'Münchener m' \
  'θάλασσα t' 'ΘΆΛΑΣΣΑ t' >$dir/dictionary.txt
mkdir $dir/as-is $dir/sorted $dir/installed
cp $here/completion_dictionary.txt $dir/as-is/dictionary.txt
LC_ALL=C sort -f -s $here/completion_dictionary.txt >$dir/sorted/dictionary.txt

zmodload zsh/zpty
local locale setup order line prefix want got screen got_line failed=0
local -a cases setups
cases=(${(f)"$(<$here/completion_cases.txt)"})
setups=(plain)
[[ -r /etc/zsh/newuser.zshrc.recommended ]] && setups+=(debian)
for setup in $setups; do
for locale in C C.UTF-8; do
  cp $here/completion_dictionary.txt $installed
  zpty shell HOME=$dir LC_ALL=$locale zsh -f -i
  if [[ $setup == debian ]]; then
    # That zshrc's compinit ties _define to the file of that name first in
    # the fpath it has, an installed package's while one is installed, and
    # a later compinit keeps the tie: dropped, the function is tied by the
    # compinit below to the build's file, first in the fpath by then.
    zpty -w shell "source /etc/zsh/newuser.zshrc.recommended; unset HISTFILE; unfunction _define 2>/dev/null"
  fi
  zpty -w shell "PS1='> '; fpath=(${completion:h} \$fpath); autoload -Uz compinit; compinit -u -D; cd ${(q)dir}"
  zpty -w shell "zle -C all-matches complete-word _generic; bindkey '^Xa' all-matches"
  zpty -w shell "zstyle ':completion:all-matches::::' completer _all_matches _complete"
  zpty -w shell "zstyle ':completion:all-matches:*' insert true"
  # Each new line shows a marker once the line editor holds what the buffer
  # stack gave it and reads keys, so that keys are typed only then.
  zpty -w shell "zle-line-init() { print -rn -- \${(U):-ready} }; zle -N zle-line-init"

  # Types $1 and the keys $2, then turns the command line into x=(...) and
  # prints it after a marker that only the shell's expansion makes, so that
  # the echo of what was typed cannot match; sets got_line to what follows
  # the marker and screen to what the shell showed for that line.
  typed_screen() {
    local out typed=$1
    if [[ $locale == C ]]; then
      # zle under the C locale reads each typed byte above 127 as '?', so
      # there the line is put on the buffer stack, in escapes, and only the
      # keys are typed, once the next line holds it: typed before, they
      # would reach the shell while it still runs print, its terminal not
      # yet the line editor's.
      zpty -w shell "print -z -- \$'$(print -rn -- $1 | od -An -tx1 -v | tr -d ' \n' | sed 's/../\\x&/g')'; print -r -- \${(U):-pushed}"
      zpty -r shell out '*PUSHED*'
      zpty -r shell out '*READY*'
      typed=
    fi
    zpty -w shell "$typed$2"$'\C-ax=(\C-e); print -r -- ${(U):-result} $x; print -r -- ${(U):-done}'
    zpty -r shell out '*DONE*'
    screen=$out
    out=${${(M)${(f)out}:#*RESULT *}##*RESULT }
    got_line=${out%$'\r'}
  }

  typed_line() {
    typed_screen "$@"
    print -r -- $got_line
  }

  complete_line() {
    local got=$(typed_line "$1" $'\t')
    [[ $got == "$2" ]] && return
    print -r -- "completing '$1' ($locale): expected '$2', got '$got'"
    return 1
  }

  complete_line 'define BAN' 'define banana'
  complete_line 'define APPLES' 'define applesauce'
  complete_line 'define zeb' 'define Zebra'
  complete_line 'define apple ban' 'define apple ban'
  complete_line 'define MÜNCH' 'define München'

  # The word as typed and the list of what it may become, in which the
  # line's own echo cannot show the word looked for.
  listed() {
    typed_screen "$1" $'\t'
    if [[ $got_line != "${1% }" || $screen != *"$2"* || $screen == *usage:* ]]; then
      print -r -- "completing '$1' ($setup, $locale): expected '${1% }' and a list with '$2', got '$got_line' and:"
      print -r -- $screen | cat -v
      failed=1
    fi
  }
  listed 'define ap' applesauce
  listed 'define ' Zebra
  # Under the C locale zsh's line editor takes these bytes for others.
  [[ $locale == C ]] || listed 'define ΘΆΛ' θάλασσα

  for order in as-is sorted installed gone; do
    [[ $order == gone ]] && rm $installed
    zpty -w shell "cd ${(q)dir}/${order/gone/installed}"
    for line in ${cases:#\#*}; do
      prefix=${line%%$'\t'*}
      # Nothing offered leaves the prefix as it was typed.
      want=${${line#*$'\t'}:-$prefix}
      [[ $order == gone ]] && want=$prefix
      typed_screen "define $prefix" $'\C-xa'
      got=$(print -rl -- ${${(s: :)got_line}[2,-1]} | LC_ALL=C sort | paste -sd ' ')
      if [[ $got != "$want" ]]; then
        # What the shell showed tells a completion that found nothing from
        # keys that never reached it.
        print -r -- "completing 'define $prefix' ($setup, $order, $locale): expected '$want', got '$got' and:"
        print -r -- $screen | cat -v
        failed=1
      fi
    done
  done
  zpty -d shell
done
done
(( ! failed ))
print "zsh completion works"
