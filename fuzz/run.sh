#!/usr/bin/env bash
# Runs every fuzz target for a bounded time with a fixed seed, from the
# committed seeds. A crash, a wrong answer or an input that takes longer
# than the time limit of one input (time that grows with the square of the
# text does, on the seeds that grow to megabytes) fails, and the input that
# caused it is printed. The seeds are fuzz/corpus, which
# fuzz/grow_corpus.sh grows from longer runs.
#
#   fuzz/run.sh [SECONDS]     (after cmake --workflow --preset fuzz)
#
# FUZZ_BUILD names another build folder with the targets in it (by
# default build/fuzz), such as the checks-clang preset's, whose tests and
# fuzz targets are built from the same objects.
#
# SECONDS (by default 10 for each unit of weight) is the fuzzing time of
# all the targets together, shared among them by weight: the lookup's
# line reader and scan 6 each, its other targets and the completion's
# near-miss search 4 each, the others 1.
# As many targets run at once as there are processors (FUZZ_JOBS to
# change that), the longest first, so that the run takes about SECONDS
# divided by that number.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FUZZ_JOBS:-$(nproc)}
# Seconds one input may take: the seeds that grow take under one.
input_seconds=10
build=${FUZZ_BUILD:-build/fuzz}
out=$build/runs
mkdir -p "$out"
targets=(compare line_reader scan fast_path similar dict_index dict_data wordnet entry_text spelling
  stardict_ifo stardict_idx stardict_syn stardict_pango stardict_html stardict_xdxf
  stardict_pango_tags stardict_html_tags stardict_xdxf_tags dsl edict wiktionary xdxf xdxf_field tei)
# The lookup's targets weigh four times the converter's, so that each of
# the converter's adds a quarter of one of theirs to the total; the
# lookup's two that read whole files of megabytes six, since each of their
# inputs takes a good part of a second and replaying their corpus most of
# a minute.
weight() {
  case $1 in
    line_reader | scan) echo 6 ;;
    compare | fast_path | similar) echo 4 ;;
    *) echo 1 ;;
  esac
}

# Fuzzes target $1 for $2 seconds, its output in its log.
fuzz_target() {
  local target=$1 time=$2 work=$out/$1
  rm -rf "$work" "$out/$target"-*
  mkdir -p "$work"
  "$build/${target}_fuzz" -seed=1 -max_total_time="$time" -timeout="$input_seconds" -print_final_stats=1 \
    -artifact_prefix="$out/$target-" "$work" "fuzz/corpus/$target" >"$out/$target.log" 2>&1
}

# Tells how target $1 ended; status 1 when it failed.
report() {
  local target=$1 status=$2 time=$3 artifact
  if ((status != 0)); then
    echo "$target failed:"
    tail -n 40 "$out/$target.log"
    for artifact in "$out/$target"-*; do
      [[ -f $artifact ]] && { echo "input $artifact:"; od -A d -t x1 "$artifact" | head -n 64; }
    done
    return 1
  fi
  printf '%-14s %4d s, %s executions\n' "$target" "$time" \
    "$(grep -E '^stat::number_of_executed_units' "$out/$target.log" | awk '{print $2}')"
}

total_weight=0
for target in "${targets[@]}"; do
  total_weight=$((total_weight + $(weight "$target")))
done
seconds=${1:-$((10 * total_weight))}
# The heaviest first: the last to start are then the shortest, and the
# processors finish together.
mapfile -t order < <(for target in "${targets[@]}"; do
  printf '%s %s\n' "$(weight "$target")" "$target"
done | sort -s -k1,1nr | cut -d' ' -f2)

declare -A target_of=() time_of=()
failed=0
finish_one() {
  local pid status=0
  wait -n -p pid || status=$?
  report "${target_of[$pid]}" "$status" "${time_of[$pid]}" || failed=1
  unset "target_of[$pid]"
}
for target in "${order[@]}"; do
  time=$((seconds * $(weight "$target") / total_weight))
  ((time > 0)) || time=1
  ((${#target_of[@]} < jobs)) || finish_one
  fuzz_target "$target" "$time" &
  target_of[$!]=$target
  time_of[$!]=$time
done
while ((${#target_of[@]})); do
  finish_one
done
exit "$failed"
