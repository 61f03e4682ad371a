#!/usr/bin/env bash
# Checks that this build of define-convert writes the same bytes as
# another (an earlier commit's, say) for every dictd database installed,
# WordNet and the StarDict dictionaries, one by one and all merged, with
# the default sort memory and with one small enough to force many runs.
#
#   bench/same_bytes.sh OTHER-DEFINE-CONVERT [-c CPUS]
#       (after cmake --workflow --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
other=$(realpath "$1")
shift
pin=()
[[ ${1:-} == -c ]] && pin=(taskset -c "$2")
converter=$PWD/build/release/define-convert
[[ -x $converter ]] || { echo "no $converter: run cmake --workflow --preset release first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=(/usr/share/dictd/*.index /usr/share/wordnet /usr/share/stardict/dic/*.ifo)

# Converts with both, each with the options given after the sources'
# number; prints a line for a difference.
compare() {
  local name=$1 memory=$2
  shift 2
  "${pin[@]}" "$other" -o "$work/$name.other" "$@" 2>"$work/$name.other.err" || true
  "${pin[@]}" "$converter" --memory "$memory" -o "$work/$name.this" "$@" 2>"$work/$name.this.err" || true
  if ! cmp -s "$work/$name.other" "$work/$name.this"; then
    echo "different with --memory $memory: $*" >>"$work/differences"
  fi
  rm -f "$work/$name.other" "$work/$name.this"
}
count=0
for source in "${sources[@]}"; do
  for memory in 32M 64K; do
    compare "one$count" "$memory" "$source" &
    count=$((count + 1))
    (($(jobs -r | wc -l) < 8)) || wait -n
  done
done
wait
compare all 32M "${sources[@]}"
compare all 4M "${sources[@]}"
if [[ -s $work/differences ]]; then
  cat "$work/differences"
  exit 1
fi
echo "the same bytes: ${#sources[@]} sources one by one and merged, with --memory 32M and a small one"
