#!/usr/bin/env bash
# Times define-complete, the completions' helper, on the 100 MB dictionary
# that define-convert makes of Debian's dict-freedict-deu-eng: for prefixes
# of one character and of more, ASCII or not, with matches and without,
# the median and the slowest of several runs, output to /dev/null, beside
# the floor (reading the file and nothing else: dd bs=64k); then its
# --similar, the near misses of a word that the lookup does not find.
#
#   bench/complete.sh [RUNS]     (after cmake --workflow --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
helper=$PWD/build/release/define-complete
converter=build/release/define-convert
index=/usr/share/dictd/freedict-deu-eng.index
[[ -x $helper && -x $converter ]] || { echo "no $helper: run cmake --workflow --preset release first" >&2; exit 1; }
[[ -f $index ]] || { echo "no $index (sudo apt-get install dict-freedict-deu-eng)" >&2; exit 1; }
work=build/bench/complete
mkdir -p "$work"
dictionary=$work/dictionary.txt
[[ -f $dictionary ]] || "$converter" -o "$dictionary" "$index" 2>/dev/null

# Milliseconds of one run of the command, to a tenth.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}
# The median and the largest of the numbers on standard input, as cells.
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "%s | %s\n", v[int((NR + 1) / 2)], v[NR] }'; }

printf 'dictionary: %s MB, %s lines; %s runs each\n\n' "$((($(stat -c %s "$dictionary") + 500000) / 1000000))" \
  "$(wc -l <"$dictionary")" "$runs"
echo '| prefix | headwords | median ms | slowest ms |'
echo '|---|---|---|---|'
cat "$dictionary" >/dev/null
for ((i = 0; i < runs; ++i)); do elapsed dd if="$dictionary" of=/dev/null bs=64k status=none; done |
  summary | sed 's/^/| (floor: dd bs=64k) | | /; s/$/ |/'
for prefix in a ab Ba MÜNCH münchen zyzzyvax Ä ÄB ΘΆΛ é; do
  count=$("$helper" "$prefix" "$dictionary" | wc -l)
  printf '| %s | %s | %s |\n' "$prefix" "$count" \
    "$(for ((i = 0; i < runs; ++i)); do elapsed "$helper" "$prefix" "$dictionary"; done | summary)"
done

echo
echo '| --similar word | headwords | median ms | slowest ms |'
echo '|---|---|---|---|'
for word in strasse muenchen abatjour naive zyzzyvax a Ä; do
  count=$("$helper" --similar "$word" "$dictionary" | wc -l)
  printf '| %s | %s | %s |\n' "$word" "$count" \
    "$(for ((i = 0; i < runs; ++i)); do elapsed "$helper" --similar "$word" "$dictionary"; done | summary)"
done
