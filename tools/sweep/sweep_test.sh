#!/usr/bin/env bash
# Runs sweep.sh, with the built define-convert and define-sweep, on a
# small database written here: two rows reached, two missed (their keys
# are empty, which no word typed can be), one server entry; then its
# bounds and its usage errors.
set -euo pipefail
build=$1
sweep=$(dirname "${BASH_SOURCE[0]}")/sweep.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# "apple\n a fruit\n" is 15 bytes at 0 (A, P); "LIAR, n. A lawyer.\n" 19
# at 15 (P, T); "DEVIL, n. A fiend.\n" 19 at 34 (i, T).
printf 'apple\n a fruit\nLIAR, n. A lawyer.\nDEVIL, n. A fiend.\n' >"$dir/tiny.dict"
printf '00-database-utf8\tA\tA\napple\tA\tP\nApple\tA\tP\n\tP\tT\n\ti\tT\n' >"$dir/tiny.index"

failures=0
fail() {
  printf 'sweep_test: %s\n' "$1"
  failures=$((failures + 1))
}
# Runs sweep.sh with the arguments given; sets out, err and status.
run() {
  status=0
  "$sweep" "$@" >"$dir/out" 2>"$dir/err" || status=$?
  out=$(<"$dir/out")
  err=$(<"$dir/err")
}
expect_status() {
  [[ $status == "$1" ]] || fail "$2: exit status $status, expected $1 (stderr: $err)"
}

run --build "$build" --examples 1 "$dir/tiny.index"
expect_status 0 "a sweep"
grep -Eq '^tiny +4 +2 +2 +50\.00% +2 +0 +2 +0 +0 +0$' <<<"$out" || fail "no row of the database in: $out"
grep -Eq '^total \(1 databases\) +4 +2 +2 +50\.00% +2 +0 +2 +0 +0 +0$' <<<"$out" || fail "no total in: $out"
grep -Fxq '1 server entries left out' <<<"$out" || fail "the server entry not told in: $out"
examples=$(grep -Fxc -e '  no headword:  => LIAR, n. A lawyer.' -e '  no headword:  => DEVIL, n. A fiend.' \
  <<<"$out" || true)
[[ $examples == 1 ]] || fail "not one example of the two in: $out"

run --build "$build" --examples 0 --max-missed 50 --max-missed-total 50 "$dir/tiny.index"
expect_status 0 "misses at the bounds"
[[ $out != *'no headword:'* ]] || fail "examples shown with --examples 0: $out"
run --build "$build" --max-missed 49.99 --max-missed-total 50 "$dir/tiny.index"
expect_status 1 "a database over its bound"
[[ $err == *'tiny misses 50.00% of its rows, more than 49.99%'* ]] || fail "the bound passed not told: $err"
run --build "$build" --max-missed 100 "$dir/tiny.index"
expect_status 1 "the total over a quarter of the bound"
[[ $err == *'all databases together miss 50.00% of their rows, more than 25%'* ]] || fail "the total not told: $err"

# A dictionary with headwords that cut a bracket, as define-sweep counts
# them (a key that the index gives so is its own headword, and exempt).
printf 'something else\n' >"$dir/cut.dict"
printf 'x (y\tA\tP\n' >"$dir/cut.index"
printf 'x_(y something else\nx_(z something else\nTSETSE)_FLY something else\n' >"$dir/cut.txt"
status=0
"$build/define-sweep" --examples 5 "$dir/cut.index" "$dir/cut.txt" >"$dir/out" 2>&1 || status=$?
[[ $status == 0 ]] || fail "define-sweep on cut headwords: exit status $status"
grep -q '; 2 headwords cut a bracket$' "$dir/out" || fail "the cut headwords not counted: $(<"$dir/out")"
grep -Fxq '  cuts a bracket: TSETSE)_FLY => TSETSE)_FLY something else' "$dir/out" ||
  fail "a cut headword not shown: $(<"$dir/out")"
! grep -Fq 'cuts a bracket: x_(y ' "$dir/out" || fail "the index's own key taken for a cut: $(<"$dir/out")"
# sweep.sh fails on what define-sweep counts.
mkdir "$dir/fake"
ln -s "$(cd "$build" && pwd)/define-convert" "$dir/fake/define-convert"
printf '#!/bin/sh\necho "cut: 1 rows, 1 reached, 0 missed (0.00%%): 0 with no headword, 0 with a headword but not this text; 0 server entries left out; reached 1 by key, 0 by form, 0 before a bracket; 1 headwords cut a bracket"\n' >"$dir/fake/define-sweep"
chmod +x "$dir/fake/define-sweep"
run --build "$dir/fake" "$dir/cut.index"
expect_status 1 "a headword that cuts a bracket"
[[ $err == *'cut has 1 headwords that cut a bracket'* ]] || fail "the cut brackets not told: $err"
grep -Eq '^cut +1 +1 +0 +0\.00% +0 +0 +1 +0 +0 +1$' <<<"$out" || fail "no row of the cut database in: $out"

run --build "$build" "$dir/missing.index"
expect_status 1 "a database that is not there"
[[ $err == *'missing.index'* ]] || fail "the missing database not named: $err"

run --help
expect_status 0 "--help"
[[ $out == Usage:* ]] || fail "no usage from --help: $out"
for args in "--bogus" "--examples" "--examples x" "--jobs 0" "--max-missed 2%" "--max-missed-total 1" \
  "--build $dir/nothing"; do
  # shellcheck disable=SC2086
  run $args "$dir/tiny.index"
  expect_status 2 "sweep.sh $args"
done
for args in "$dir/tiny.index" "--examples -1 $dir/tiny.index x" "--bogus"; do
  status=0
  # shellcheck disable=SC2086
  "$build/define-sweep" $args >/dev/null 2>&1 || status=$?
  [[ $status == 2 ]] || fail "define-sweep $args: exit status $status, expected 2"
done
((failures == 0))
