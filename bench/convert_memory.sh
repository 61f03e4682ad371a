#!/usr/bin/env bash
# Peak memory and time of define-convert with its default sort memory, on
# Debian's freedict-deu-eng (against `gzip -dc` of its data), on Littré
# and on every dictd database installed plus WordNet and the StarDict
# dictionaries merged into one file (against another build of the
# converter, such as that of an earlier commit, when one is given). The
# runs take turns; medians, with the least and most, are printed.
#
#   bench/convert_memory.sh [-c CPUS] [-b OTHER-DEFINE-CONVERT] [RUNS]
#       (after cmake --workflow --preset release)
#
# -c runs everything on those processors only (taskset -c CPUS). RUNS
# defaults to 5. Needs dict-freedict-deu-eng, stardict-xmlittre,
# stardict-czech, wordnet-base and whatever other dict-* are to be merged.
set -euo pipefail
cd "$(dirname "$0")/.."
pin=()
other=
while (($# > 0)); do
  case $1 in
    -c) pin=(taskset -c "$2"); shift 2 ;;
    -b) other=$2; shift 2 ;;
    *) break ;;
  esac
done
runs=${1:-5}
converter=$PWD/build/release/define-convert
deu=/usr/share/dictd/freedict-deu-eng.index
littre=/usr/share/stardict/dic/XMLittre.ifo
[[ -x $converter ]] || { echo "no $converter: run cmake --workflow --preset release first" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "no /usr/bin/time (apt-get install time)" >&2; exit 1; }
for file in "$deu" "$littre" /usr/share/stardict/dic/czech-cizi.ifo /usr/share/wordnet/data.noun; do
  [[ -f $file ]] || { echo "no $file" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=(/usr/share/dictd/*.index /usr/share/wordnet "$littre" /usr/share/stardict/dic/czech-cizi.ifo)

# Runs the command; appends its milliseconds and peak memory in KiB to $1.
measure() {
  local into=$1 start end
  shift
  start=$(date +%s%N)
  "${pin[@]}" /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(cat "$work/peak")" >>"$work/$into"
}
# The median, least and most of a column of a file of measures.
summary() { cut -d' ' -f"$2" "$work/$1" | sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { cut -d' ' -f"$2" "$work/$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

cat /usr/share/dictd/* /usr/share/stardict/dic/* /usr/share/wordnet/* >/dev/null 2>&1 || true
for ((run = 0; run < runs; run++)); do
  measure gzip gzip -dc "${deu%.index}.dict.dz"
  measure deu "$converter" -o "$work/out.txt" "$deu"
  [[ -z $other ]] || measure other-deu "$other" -o "$work/other.txt" "$deu"
  measure littre "$converter" -o "$work/out.txt" "$littre"
  [[ -z $other ]] || measure other-littre "$other" -o "$work/other.txt" "$littre"
  measure all "$converter" -o "$work/out.txt" "${sources[@]}"
  [[ -z $other ]] || measure other "$other" -o "$work/other.txt" "${sources[@]}"
done
echo "processors:        ${pin[*]:-all $(nproc)}, load $(cut -d' ' -f1-3 /proc/loadavg); $runs runs each"
echo "sources merged:    ${#sources[@]}, $(($(wc -c <"$work/out.txt") / 1048576)) MiB written"
echo "deu-eng:           $(summary deu 1) ms, peak $(summary deu 2) KiB"
echo "gzip -dc deu-eng:  $(summary gzip 1) ms; ratio of medians $(ratio "$(median deu 1)" "$(median gzip 1)")"
echo "Littré:            $(summary littre 1) ms, peak $(summary littre 2) KiB"
echo "all merged:        $(summary all 1) ms, peak $(summary all 2) KiB"
if [[ -n $other ]]; then
  echo "other, deu-eng:    $(summary other-deu 1) ms, peak $(summary other-deu 2) KiB; ratio to gzip -dc $(ratio "$(median other-deu 1)" "$(median gzip 1)")"
  echo "other, Littré:     $(summary other-littre 1) ms, peak $(summary other-littre 2) KiB"
  echo "other, merged:     $(summary other 1) ms, peak $(summary other 2) KiB; ratio of medians $(ratio "$(median all 1)" "$(median other 1)")"
  cmp "$work/out.txt" "$work/other.txt" && echo "merged outputs:    the same bytes"
fi
