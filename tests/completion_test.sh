#!/usr/bin/env bash
# Types into an interactive bash on a pseudo-terminal, as a user would:
# `define PREFIX` and M-* (insert-completions, which puts on the line every
# word that TAB would offer), for each prefix of completion_cases.txt, on
# the dictionary as it is and sorted as `sort -f` sorts it.
set -euo pipefail
completion=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/as-is" "$dir/sorted"
cp "$here/completion_dictionary.txt" "$dir/as-is/dictionary.txt"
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

# Each result line begins with a marker that only the printf makes, so that
# the echo of what was typed cannot match it.
{
  printf 'unset HISTFILE; source %q\n' "$completion"
  for order in as-is sorted; do
    printf 'cd %q\n' "$dir/$order"
    for i in "${!prefixes[@]}"; do
      # shellcheck disable=SC2016 # expanded by the shell under test
      printf '%s\e*\001x=(\005); printf "R%%s %%s:%%s\\n" ES %s "${x[*]:1}"\n' "define ${prefixes[i]}" "$order/$i"
    done
  done
  printf 'exit\n'
} >"$dir/typed"
LC_ALL=C.UTF-8 script -qfec 'bash --norc --noprofile -i' /dev/null <"$dir/typed" >"$dir/screen"

status=0
for order in as-is sorted; do
  for i in "${!prefixes[@]}"; do
    marker="RES $order/$i:"
    line=$(grep -a "$marker" "$dir/screen" | tr -d '\r') || true
    got=$(tr ' ' '\n' <<<"${line#*"$marker"}" | LC_ALL=C sort | paste -sd ' ')
    # Nothing offered leaves the prefix as it was typed.
    want=${expected[i]:-${prefixes[i]}}
    if [[ $got != "$want" ]]; then
      printf 'completing "define %s" (%s): expected "%s", got "%s"\n' "${prefixes[i]}" "$order" "$want" "$got"
      status=1
    fi
  done
done
((status == 0)) || { cat -v "$dir/screen"; exit 1; }
echo "bash completion works"
