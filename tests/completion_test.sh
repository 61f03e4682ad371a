#!/usr/bin/env bash
# Drives the bash completion as bash would, on a sorted and an unsorted
# dictionary.
set -euo pipefail
completion=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# shellcheck source=/dev/null
source "$completion"

complete_word() {
  COMP_WORDS=(define "$1")
  COMP_CWORD=1
  _define
  printf '%s\n' "${COMPREPLY[@]}"
}

expect() {
  local got
  got=$(complete_word "$1")
  if [[ $got != "$2" ]]; then
    printf 'completing "%s" on %s:\nexpected:\n%s\ngot:\n%s\n' "$1" "$3" "$2" "$got"
    exit 1
  fi
}

printf '%s\n' 'Apple a company' 'apple a fruit' 'apple_tree a tree' 'applesauce a food' 'banana b' 'Zebra z' >dictionary.txt
expect APPL $'Apple\napple\napple_tree\napplesauce' sorted
expect ban banana sorted
expect q '' sorted
printf '%s\r\n' 'zebra z' 'apple a' 'Apricot b' 'apple c' 'apt' >dictionary.txt
expect ap $'apple\nApricot\napt' unsorted
COMP_WORDS=(define apple more)
COMP_CWORD=2
_define
[[ ${#COMPREPLY[@]} -eq 0 ]] || { echo "completed a second argument"; exit 1; }
echo "completion works"
