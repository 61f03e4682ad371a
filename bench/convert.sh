#!/usr/bin/env bash
# Times define-convert on a dictd database against `gzip -dc` of its data
# file, in one run: each takes turns, several times, and the medians, their
# spread and their ratio are printed, with the converter's peak memory.
#
#   bench/convert.sh [-c CPUS] [DATABASE.index] [RUNS]
#       (after cmake --workflow --preset release)
#
# -c runs both on those processors only (taskset -c CPUS, as 0,1 for two).
# The database defaults to Debian's dict-freedict-deu-eng, the runs to 11.
set -euo pipefail
cd "$(dirname "$0")/.."
pin=()
if [[ ${1:-} == -c ]]; then
  pin=(taskset -c "$2")
  shift 2
fi
index=${1:-/usr/share/dictd/freedict-deu-eng.index}
runs=${2:-11}
converter=build/release/define-convert
data=${index%.index}.dict.dz
[[ -x $converter ]] || { echo "no $converter: run cmake --workflow --preset release first" >&2; exit 1; }
[[ -f $data ]] || { echo "no $data (sudo apt-get install dict-freedict-deu-eng)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "no /usr/bin/time (sudo apt-get install time)" >&2; exit 1; }
((${#pin[@]} == 0)) || command -v taskset >/dev/null || { echo "no taskset (util-linux)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the command; prints its milliseconds and its peak memory in KiB.
measure() {
  local start end
  start=$(date +%s%N)
  "${pin[@]}" /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(cat "$work/peak")"
}
# The median, least and most of numbers, one a line.
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cat "$index" "$data" >/dev/null  # into the page cache
: >"$work/gzip"
: >"$work/convert"
for ((run = 0; run < runs; run++)); do
  measure gzip -dc "$data" >>"$work/gzip"
  measure "$converter" -o "$work/dictionary.txt" "$index" >>"$work/convert"
done
"$converter" -o "$work/dictionary.txt" "$index" 2>"$work/report"
text_bytes=$(gzip -dc "$data" | wc -c)
gzip_ms=$(cut -d' ' -f1 "$work/gzip" | median)
convert_ms=$(cut -d' ' -f1 "$work/convert" | median)
echo "database:            $index ($((text_bytes / 1048576)) MiB of text)"
echo "processors:          ${pin[*]:-all $(nproc)}, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "report:              $(head -n 1 "$work/report")"
echo "gzip -dc:            $(cut -d' ' -f1 "$work/gzip" | summary) ms, median (least-most) of $runs"
echo "define-convert:      $(cut -d' ' -f1 "$work/convert" | summary) ms"
echo "ratio of medians:    $(awk -v a="$convert_ms" -v b="$gzip_ms" 'BEGIN { printf "%.2f", a / b }')"
echo "peak memory:         $(cut -d' ' -f2 "$work/convert" | summary) KiB"
