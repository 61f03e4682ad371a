#!/bin/bash
# Converts dictd databases with define-convert and tells, per database,
# how many of the lines are parts of an entry rather than the whole, and
# how many of those have fewer than six words besides marks or begin
# inside a sentence (see define-parts). Exits 1 when any part does.
#
#   tools/parts/parts.sh [--build DIR] [INDEX]...
#
# The default databases are GCIDE's and FOLDOC's in /usr/share/dictd; the
# default build folder is build/test of this checkout.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$here/../../build/test
if [[ ${1-} == --build ]]; then
  build=$2
  shift 2
fi
indexes=("$@")
((${#indexes[@]})) || indexes=(/usr/share/dictd/gcide.index /usr/share/dictd/foldoc.index)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for index in "${indexes[@]}"; do
  base=${index%.index}
  name=$(basename "$base")
  if [[ -f $base.dict.dz ]]; then gzip -dc "$base.dict.dz" >"$work/data"; else cp "$base.dict" "$work/data"; fi
  "$build/define-convert" -o "$work/dictionary.txt" "$index" 2>/dev/null
  report=$("$build/define-parts" "$index" "$work/data" "$work/dictionary.txt")
  printf '%s: %s\n' "$name" "$report"
  counts=$(head -n 1 <<<"$report")
  [[ $counts =~ words\ ([0-9]+),\ parts\ beginning\ inside\ a\ sentence\ ([0-9]+), ]]
  ((BASH_REMATCH[1] == 0 && BASH_REMATCH[2] == 0)) || status=1
done
exit $status
