#!/usr/bin/env bash
# Runs every fuzz target for a bounded time with a fixed seed, from the
# committed seeds. A crash, a wrong answer or an input that takes longer
# than the time limit of one input (time that grows with the square of the
# text does, on the seeds that grow to megabytes) fails, and the input that
# caused it is printed.
#
#   fuzz/run.sh [SECONDS]     (after cmake --workflow --preset fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# Seconds one input may take: the seeds that grow take under one.
input_seconds=10
out=build/fuzz/runs
mkdir -p "$out"
# The converter's targets get a quarter of the time each, so that they add
# one run's worth to the total.
for target in compare line_reader scan fast_path similar dict_index dict_data wordnet entry_text spelling \
  stardict_ifo stardict_idx stardict_syn stardict_pango stardict_html stardict_xdxf \
  stardict_pango_tags stardict_html_tags stardict_xdxf_tags dsl edict; do
  case $target in
    dict_index | dict_data | wordnet | entry_text | spelling) time=$(((seconds + 3) / 4)) ;;
    stardict_* | dsl | edict) time=$(((seconds + 3) / 4)) ;;
    *) time=$seconds ;;
  esac
  work=$out/$target
  rm -rf "$work"
  mkdir -p "$work"
  log=$out/$target.log
  if ! "build/fuzz/${target}_fuzz" -seed=1 -max_total_time="$time" -timeout="$input_seconds" -print_final_stats=1 \
    -artifact_prefix="$out/$target-" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    for artifact in "$out/$target"-*; do
      [[ -f $artifact ]] && { echo "input $artifact:"; od -A d -t x1 "$artifact" | head -n 64; }
    done
    exit 1
  fi
  printf '%-12s %s\n' "$target" "$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') executions"
done
