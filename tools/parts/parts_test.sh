#!/usr/bin/env bash
# Runs parts.sh, with the built define-convert and define-parts, on a
# small database written here, whose one part defines its key; then
# define-parts on lines made by hand: a part of too few words, and one
# that begins inside a sentence.
set -euo pipefail
build=$1
here=$(dirname "${BASH_SOURCE[0]}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
entry=$'Apple\n   The fruit of a tree.\n\n   {Apple of discord}, a subject of contention and envy among gods.\n'
digits=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/
size=${#entry}
length=${digits:size/64:1}${digits:size%64:1}
printf '%s' "$entry" >"$dir/tiny.dict"
printf 'apple\tA\t%s\napple of discord\tA\t%s\nfruit\tA\t%s\n' "$length" "$length" "$length" >"$dir/tiny.index"

failures=0
fail() {
  printf 'parts_test: %s\n' "$1"
  failures=$((failures + 1))
}

status=0
out=$(LC_ALL=C "$here/parts.sh" --build "$build" "$dir/tiny.index") || status=$?
[[ $status == 0 ]] || fail "parts.sh: exit status $status: $out"
[[ $out == 'tiny: lines 3, whole entries 2, parts 1, parts of fewer than 6 words 0, parts beginning inside a sentence 0,'* ]] ||
  fail "parts.sh: $out"

{
  printf 'apple_of_discord {Apple of discord}, a subject\nfruit fruit of a tree.\n'
  printf 'apple The fruit of a tree. | {Apple of discord}, a subject of contention and envy among gods.\n'
} >"$dir/made.txt"
out=$("$build/define-parts" "$dir/tiny.index" "$dir/tiny.dict" "$dir/made.txt")
[[ $out == 'lines 3, whole entries 1, parts 2, parts of fewer than 6 words 2, parts beginning inside a sentence 1,'* ]] ||
  fail "define-parts: $out"
grep -Fxq '  inside a sentence: fruit fruit of a tree.' <<<"$out" || fail "no example inside a sentence: $out"
((failures == 0))
