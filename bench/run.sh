#!/usr/bin/env bash
# Times define against the floor (reading the file in 256 KiB blocks and
# nothing else: dd bs=256k), floor64 (the same in the 64 KiB blocks of
# define's read buffer: dd bs=64k), cat, rg -i and grep -i on the benchmark
# dictionaries, and prints a table of medians, ratios, peak memory and, on
# the 5 MB dictionary, instructions per byte under callgrind; then the walk
# alone (bench/walk.cpp) per path, beside the cost of loading each block.
#
#   bench/run.sh [--quick]
#
# --quick leaves out the 1 GiB dictionary and the 5 GiB FIFO and makes fewer
# runs; it finishes in about a minute once the corpora exist.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
quick=false
[[ ${1:-} == --quick ]] && quick=true

need=()
for tool in bc:bc hyperfine:hyperfine rg:ripgrep valgrind:valgrind /usr/bin/time:time node:nodejs; do
  command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
[[ -f /usr/share/wordnet/data.noun ]] || need+=(wordnet-base)
# The walk benchmark is built with the others, which need Google Benchmark.
[[ -f /usr/include/benchmark/benchmark.h ]] || need+=(libbenchmark-dev)
if ((${#need[@]})); then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

cmake --workflow --preset release >/dev/null
define=$root/build/release/define
work=$root/build/bench
corpora=$root/bench/corpora
mkdir -p "$work"
printf 'int main() { return 0; }\n' >"$work/trivial.cpp"
c++ -O2 -o "$work/trivial" "$work/trivial.cpp"

# The full set also serves a quick run; a quick set is made again for a full one.
stamp=$corpora/.complete
corpus_flags=()
if $quick; then
  stamp=$corpora/.complete-quick
  corpus_flags=(--quick)
fi
if [[ ! -f $stamp && ! -f $corpora/.complete ]]; then
  cp build/release/dictionary.txt "$work/wordnet.txt"
  node bench/corpora.mjs "$corpora" "$work/wordnet.txt" "${corpus_flags[@]}"
  touch "$stamp"
fi

runs=(--warmup 3 --min-runs 15)
$quick && runs=(--warmup 1 --min-runs 5 --max-runs 8)

# Median seconds of each command of a hyperfine JSON export.
medians() {
  node -e 'for (const r of JSON.parse(require("fs").readFileSync(process.argv[1])).results) console.log(r.median)' "$1"
}

peak_kib() { (cd "$1" && /usr/bin/time -f %M "$define" "$2" 2>&1 >/dev/null | tail -n 1); }

# Mean user and system milliseconds of command $2 of a hyperfine JSON export.
user_system() {
  node -e 'const r = JSON.parse(require("fs").readFileSync(process.argv[1])).results[process.argv[2]];
    console.log(`user ${(r.user * 1000).toFixed(1)} ms, system ${(r.system * 1000).toFixed(1)} ms`)' "$1" "$2"
}

row() {
  local name=$1 word=$2 dir=$corpora/$1
  [[ -f $dir/dictionary.txt ]] || return 0
  local json=$work/$name-$word.json
  # The floor's and cat's output is thrown away, as in `cat dictionary.txt
  # >/dev/null`; the others write to a pipe, as a lookup whose output is
  # read does.
  (cd "$dir" && hyperfine -N "${runs[@]}" --export-json "$json.cat" \
    "dd if=dictionary.txt of=/dev/null bs=256k status=none" \
    "dd if=dictionary.txt of=/dev/null bs=64k status=none" "cat dictionary.txt" >/dev/null)
  (cd "$dir" && hyperfine -N -i "${runs[@]}" --output=pipe --export-json "$json" \
    "$define $word" "rg -i '^$word( |\$)' dictionary.txt" \
    "env LC_ALL=C.UTF-8 grep -i -E '^$word( |\$)' dictionary.txt" >/dev/null)
  mapfile -t m < <(medians "$json.cat"; medians "$json")
  local size
  size=$(stat -c %s "$dir/dictionary.txt")
  # m: floor, floor64, cat, define, rg, grep
  printf '| %s (%s MB) | %s | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f | %.2f | %.2f | %.2f | %s |\n' \
    "$name" "$((size / 1000000))" "$word" "$(bc -l <<<"${m[0]} * 1000")" "$(bc -l <<<"${m[1]} * 1000")" \
    "$(bc -l <<<"${m[2]} * 1000")" "$(bc -l <<<"${m[3]} * 1000")" "$(bc -l <<<"${m[4]} * 1000")" \
    "$(bc -l <<<"${m[5]} * 1000")" "$(bc -l <<<"${m[3]} / ${m[0]}")" "$(bc -l <<<"${m[3]} / ${m[1]}")" \
    "$(bc -l <<<"${m[3]} / ${m[2]}")" "$(bc -l <<<"${m[4]} / ${m[2]}")" "$(bc -l <<<"${m[5]} / ${m[2]}")" \
    "$(peak_kib "$dir" "$word")"
  splits+=("- $name, $word: define $(user_system "$json" 0); floor64 $(user_system "$json.cat" 1)")
}

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(uname -r)"
echo
echo '| dictionary | word | floor ms | floor64 ms | cat ms | define ms | rg -i ms | grep -i ms | define/floor | define/floor64 | define/cat | rg/cat | grep/cat | define peak KiB |'
echo '|---|---|---|---|---|---|---|---|---|---|---|---|---|---|'
splits=()
row 1gb apple
row 1gb zyzzyvax
row 64mb apple
row 64mb zyzzyvax
row english apple
row 5mb apple
row 5mb zyzzyvax
row cyrillic привет
row long long7
row empty apple

echo
echo "Where the time goes (means):"
printf '%s\n' "${splits[@]}"

json=$work/startup.json
(cd "$corpora/empty" && hyperfine -N "${runs[@]}" --export-json "$json" "$work/trivial" "$define apple" >/dev/null)
mapfile -t m < <(medians "$json")
printf '\nStart-up, empty dictionary: define %.2f ms, trivial C++ program %.2f ms, ratio %.2f\n' \
  "$(bc -l <<<"${m[1]} * 1000")" "$(bc -l <<<"${m[0]} * 1000")" "$(bc -l <<<"${m[1]} / ${m[0]}")"

size=$(stat -c %s "$corpora/5mb/dictionary.txt")
for word in apple zyzzyvax; do
  count=$(cd "$corpora/5mb" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$define" "$word" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  printf 'Instructions on the 5 MB dictionary, %s: %s, %.3f a byte\n' "$word" "$count" "$(bc -l <<<"$count / $size")"
done

# The walk alone, per path, in 64 KiB blocks of the largest dictionary
# made, beside the cost of loading each block; the least of several passes.
cmake --preset release -B "$root/build/release-walk" -DDEFINE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$root/build/release-walk" --target define_walk >/dev/null
walk_file=$corpora/64mb/dictionary.txt
[[ -f $corpora/1gb/dictionary.txt ]] && ! $quick && walk_file=$corpora/1gb/dictionary.txt
printf '\nThe walk alone, %s:\n' "${walk_file#"$root"/}"
"$root/build/release-walk/define_walk" "$walk_file" "$($quick && echo 5 || echo 10)" apple zyzzyvaqx

if ! $quick; then
  fifo=$work/fifo
  mkdir -p "$fifo"
  rm -f "$fifo/dictionary.txt"
  mkfifo "$fifo/dictionary.txt"
  (yes 'filler (n.) a line of the five gibibyte stream that matches nothing at all' | head -c 5368709120 \
    >"$fifo/dictionary.txt") &
  printf 'Peak memory, 5 GiB through a FIFO: %s KiB\n' "$(peak_kib "$fifo" apple)"
  wait
  rm -f "$fifo/dictionary.txt"
fi
