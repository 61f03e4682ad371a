#!/usr/bin/env bash
# Fuzzes each target for a while from its committed inputs and adds to
# fuzz/corpus/TARGET the inputs that reach code those did not: libFuzzer's
# merge keeps only what adds coverage. A richer corpus lets the short runs
# of fuzz/run.sh start where long ones ended.
#
#   fuzz/grow_corpus.sh SECONDS [TARGET...]   (after cmake --workflow --preset fuzz)
#
# FUZZ_BUILD names another build folder with the targets in it, as for
# fuzz/run.sh. Every target by default, as many at once as there are
# processors.
set -euo pipefail
cd "$(dirname "$0")/.."
(($# >= 1)) || { echo "usage: fuzz/grow_corpus.sh SECONDS [TARGET...]" >&2; exit 2; }
seconds=$1
shift
build=${FUZZ_BUILD:-build/fuzz}
if (($#)); then
  targets=("$@")
else
  mapfile -t targets < <(cd fuzz/corpus && ls)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fuzzes target $1 into a folder of its own, then merges what it found.
grow() {
  local target=$1 found=$work/$1
  mkdir "$found"
  "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$work/$target-" \
    "$found" "fuzz/corpus/$target" >"$work/$target.log" 2>&1 || { tail -n 20 "$work/$target.log" >&2; return 1; }
  "$build/${target}_fuzz" -merge=1 -timeout=10 "fuzz/corpus/$target" "$found" >>"$work/$target.log" 2>&1
  echo "$target: $(find "fuzz/corpus/$target" -type f | wc -l) inputs"
}
export -f grow
export build seconds work
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'grow "$1"' _ {}
