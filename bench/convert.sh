#!/usr/bin/env bash
# Times define-convert on a dictd database against `gzip -dc` of its data
# file, in one run: each takes turns, several times, and the medians and
# their ratio are printed, with the converter's peak memory.
#
#   bench/convert.sh [DATABASE.index] [RUNS]     (after cmake --workflow --preset release)
#
# The database defaults to Debian's dict-freedict-deu-eng.
set -euo pipefail
cd "$(dirname "$0")/.."
index=${1:-/usr/share/dictd/freedict-deu-eng.index}
runs=${2:-5}
converter=build/release/define-convert
data=${index%.index}.dict.dz
[[ -x $converter ]] || { echo "no $converter: run cmake --workflow --preset release first" >&2; exit 1; }
[[ -f $data ]] || { echo "no $data (sudo apt-get install dict-freedict-deu-eng)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "no /usr/bin/time (sudo apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Milliseconds of one run of the command.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ value[NR] = $1 } END { print value[int((NR + 1) / 2)] }'; }

cat "$index" "$data" >/dev/null  # into the page cache
gzip_times=()
convert_times=()
for ((run = 0; run < runs; run++)); do
  gzip_times+=("$(elapsed gzip -dc "$data")")
  convert_times+=("$(elapsed "$converter" -o "$work/dictionary.txt" "$index")")
done
gzip_ms=$(printf '%s\n' "${gzip_times[@]}" | median)
convert_ms=$(printf '%s\n' "${convert_times[@]}" | median)
/usr/bin/time -f '%M' -o "$work/peak" "$converter" -o "$work/dictionary.txt" "$index" 2>"$work/report"
text_bytes=$(gzip -dc "$data" | wc -c)
echo "database:            $index ($((text_bytes / 1048576)) MiB of text)"
echo "report:              $(head -n 1 "$work/report")"
echo "gzip -dc, median:    $gzip_ms ms"
echo "define-convert:      $convert_ms ms (all runs: ${convert_times[*]}; gzip: ${gzip_times[*]})"
echo "ratio:               $(awk -v a="$convert_ms" -v b="$gzip_ms" 'BEGIN { printf "%.2f", a / b }')"
echo "peak memory:         $(cat "$work/peak") KiB"
echo "processors:          $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
