#!/usr/bin/env bash
# Types into an interactive bash on a pseudo-terminal, as a user would:
# `define PREFIX` and M-* (insert-completions, which puts on the line every
# word that TAB would offer), for each prefix of completion_cases.txt, with
# the completion that the build in $1 installs, under the C locale and
# C.UTF-8: on ./dictionary.txt as it is and sorted as `sort -f` sorts it,
# and in a folder without one, on the installed dictionary; then, that
# removed too, nothing is offered.
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bash "$here/stage_install.sh" "$build" "$dir/prefix"
completion=$dir/prefix/share/bash-completion/completions/define
installed=$dir/prefix/share/define/dictionary.txt
mkdir "$dir/as-is" "$dir/sorted" "$dir/installed"
cp "$here/completion_dictionary.txt" "$dir/as-is/dictionary.txt"
cp "$here/completion_dictionary.txt" "$installed"
LC_ALL=C sort -f -s "$here/completion_dictionary.txt" >"$dir/sorted/dictionary.txt"

prefixes=()
expected=()
while IFS=$'\t' read -r prefix words; do
  [[ $prefix == '#'* ]] && continue
  prefixes+=("$prefix")
  expected+=("$words")
done <"$here/completion_cases.txt"
# A second word is not completed: the line stays as typed.
prefixes+=('apple ban')
expected+=('apple ban')
places=(as-is sorted installed)

status=0
for locale in C C.UTF-8; do
  # Each result line begins with a marker that only the printf makes, so
  # that the echo of what was typed cannot match it. Under the C locale,
  # readline is told to take bytes above 127 as they are, as a user who
  # types UTF-8 there would tell it.
  {
    printf 'unset HISTFILE; source %q\n' "$completion"
    printf 'bind "set input-meta on"; bind "set output-meta on"; bind "set convert-meta off"\n'
    for place in "${places[@]}" gone; do
      [[ $place == gone ]] && printf 'rm %q\n' "$installed"
      printf 'cd %q\n' "$dir/${place/gone/installed}"
      for i in "${!prefixes[@]}"; do
        # shellcheck disable=SC2016 # expanded by the shell under test
        printf '%s\e*\001x=(\005); printf "R%%s %%s:%%s\\n" ES %s "${x[*]:1}"\n' "define ${prefixes[i]}" "$place/$i"
      done
    done
    printf 'exit\n'
  } >"$dir/typed"
  LC_ALL=$locale script -qfec 'bash --norc --noprofile -i' /dev/null <"$dir/typed" >"$dir/screen"

  for place in "${places[@]}" gone; do
    for i in "${!prefixes[@]}"; do
      marker="RES $place/$i:"
      line=$(grep -a "$marker" "$dir/screen" | tr -d '\r') || true
      got=$(tr ' ' '\n' <<<"${line#*"$marker"}" | LC_ALL=C sort | paste -sd ' ')
      # Nothing offered leaves the prefix as it was typed.
      want=${expected[i]:-${prefixes[i]}}
      [[ $place == gone ]] && want=${prefixes[i]}
      if [[ $got != "$want" ]]; then
        printf 'completing "define %s" (%s, %s): expected "%s", got "%s"\n' "${prefixes[i]}" "$place" "$locale" \
          "$want" "$got"
        status=1
      fi
    done
  done
  ((status == 0)) || { cat -v "$dir/screen"; exit 1; }
  cp "$here/completion_dictionary.txt" "$installed"
done
echo "bash completion works"
