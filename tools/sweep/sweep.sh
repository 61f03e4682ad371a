#!/bin/bash
# Converts dictd databases with define-convert and tells, per database and
# in total, how many of their index rows the converted lines reach, as
# define-sweep counts them.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: tools/sweep/sweep.sh [OPTION]... [INDEX]...
Converts each dictd database INDEX (default: every /usr/share/dictd/*.index)
with define-convert into a temporary folder, removed at the end, and prints
how many of its index rows the converted lines reach: a table of the
databases and their total (the rows reached by the key, by the form the
entry writes, and by the key's words before a bracket; the headwords that
cut a bracket), then examples of the rows missed and of those headwords.

  --examples N            show up to N missed rows of each kind of each
                          database (default 3)
  --max-missed PCT        exit 1 when a database misses more than PCT percent
                          of its rows, or all of them together more than the
                          total bound
  --max-missed-total PCT  the total bound (default: a quarter of --max-missed)
  --build DIR             the build folder that holds define-convert and
                          define-sweep (default: build/test of this checkout,
                          as `cmake --workflow --preset test` makes it)
  --jobs N                databases converted at once (default 4)
  -h, --help              show this help

Exit status: 0; 1 when a bound is passed, a headword cuts a bracket in two
or holds a gloss in brackets, or a database cannot be converted or swept;
2 on a usage error.
Example: tools/sweep/sweep.sh --max-missed 2 /usr/share/dictd/jargon.index
EOF
}

usage_error() {
  printf 'sweep.sh: %s\nTry tools/sweep/sweep.sh --help.\n' "$1" >&2
  exit 2
}

is_count() { [[ $1 =~ ^[0-9]+$ ]]; }
is_percent() { [[ $1 =~ ^[0-9]+(\.[0-9]+)?$ ]]; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$here/../../build/test
examples=3
max_missed=
max_missed_total=
jobs=4
indexes=()
while (($#)); do
  case $1 in
    -h | --help)
      usage
      exit 0
      ;;
    --examples)
      is_count "${2-}" || usage_error "--examples needs a number"
      examples=$2
      shift 2
      ;;
    --max-missed)
      is_percent "${2-}" || usage_error "--max-missed needs a percentage"
      max_missed=$2
      shift 2
      ;;
    --max-missed-total)
      is_percent "${2-}" || usage_error "--max-missed-total needs a percentage"
      max_missed_total=$2
      shift 2
      ;;
    --build)
      [[ -n ${2-} ]] || usage_error "--build needs a folder"
      build=$2
      shift 2
      ;;
    --jobs)
      [[ ${2-} =~ ^[1-9][0-9]*$ ]] || usage_error "--jobs needs a number above 0"
      jobs=$2
      shift 2
      ;;
    --)
      shift
      indexes+=("$@")
      break
      ;;
    -*) usage_error "unknown option $1" ;;
    *)
      indexes+=("$1")
      shift
      ;;
  esac
done
if [[ -n $max_missed && -z $max_missed_total ]]; then
  max_missed_total=$(awk -v pct="$max_missed" 'BEGIN { print pct / 4 }')
fi
if [[ -n $max_missed_total && -z $max_missed ]]; then
  usage_error "--max-missed-total goes with --max-missed"
fi
if ((${#indexes[@]} == 0)); then
  shopt -s nullglob
  indexes=(/usr/share/dictd/*.index)
  shopt -u nullglob
  ((${#indexes[@]})) || usage_error "no database given, and none in /usr/share/dictd"
fi
for tool in define-convert define-sweep; do
  [[ -x $build/$tool ]] || usage_error "$build/$tool is not there: build it (cmake --workflow --preset test) or give --build"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sweep.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# One database: converted, swept, and its dictionary removed at once, so
# that only the ones in hand take room. Files are named by the database's
# place in the list, and read in that order. xargs runs it.
# shellcheck disable=SC2317
sweep_one() {
  local number=$1 index=$2 status=0
  "$build/define-convert" --output "$tmp/$number.txt" "$index" 2>"$tmp/$number.log" &&
    "$build/define-sweep" --examples "$examples" "$index" "$tmp/$number.txt" >"$tmp/$number.out" \
      2>>"$tmp/$number.log" || status=$?
  rm -f "$tmp/$number.txt"
  ((status == 0)) || printf '%s\n' "$status" >"$tmp/$number.failed"
}
export -f sweep_one
export build examples tmp

for number in "${!indexes[@]}"; do
  printf '%s\0%s\0' "$number" "${indexes[number]}"
done | xargs -0 -n 2 -P "$jobs" bash -c 'sweep_one "$@"' sweep_one

failed=0
summaries=()
for number in "${!indexes[@]}"; do
  if [[ -e $tmp/$number.failed ]]; then
    printf 'sweep.sh: %s failed:\n' "${indexes[number]}" >&2
    cat "$tmp/$number.log" >&2
    failed=1
    continue
  fi
  summaries+=("$number")
done

# The summary line of define-sweep reads "NAME: R rows, A reached, M missed
# (P%): H with no headword, T with a headword but not this text; S server
# entries left out; reached K by key, F by form, B before a bracket; C
# headwords cut a bracket".
for number in "${summaries[@]}"; do
  head -n 1 "$tmp/$number.out"
done | awk -v max="$max_missed" -v max_total="$max_missed_total" -v report="$tmp/over" '
  function pct(part, whole) { return whole == 0 ? 0 : 100 * part / whole }
  function row(name, rows, reached, missed, none, other, key, form, bracket, cut) {
    printf "%-36s %9d %9d %9d %8.2f%% %11d %14d %9d %9d %9d %9d\n", name, rows, reached, missed, pct(missed, rows),
           none, other, key, form, bracket, cut
  }
  BEGIN {
    printf "%-36s %9s %9s %9s %9s %11s %14s %9s %9s %9s %9s\n", "database", "rows", "reached", "missed", "missed %",
           "no headword", "not this text", "by key", "by form", "bracket", "cuts"
  }
  {
    name = $1
    sub(/:$/, "", name)
    row(name, $2, $4, $6, $9, $13, $27, $30, $33, $37)
    rows += $2; reached += $4; missed += $6; none += $9; other += $13; left += $21
    key += $27; form += $30; bracket += $33; cut += $37; count++
    if (max != "" && pct($6, $2) > max + 0)
      printf "%s misses %.2f%% of its rows, more than %s%%\n", name, pct($6, $2), max >> report
    if ($37 > 0)
      printf "%s has %d headwords that cut a bracket\n", name, $37 >> report
  }
  END {
    row("total (" count " databases)", rows, reached, missed, none, other, key, form, bracket, cut)
    printf "%d server entries left out\n", left
    if (max_total != "" && pct(missed, rows) > max_total + 0)
      printf "all databases together miss %.2f%% of their rows, more than %s%%\n", pct(missed, rows),
             max_total >> report
  }'

if ((examples > 0)); then
  for number in "${summaries[@]}"; do
    if (($(wc -l <"$tmp/$number.out") > 1)); then
      printf '\n%s\n' "$(head -n 1 "$tmp/$number.out")"
      tail -n +2 "$tmp/$number.out"
    fi
  done
fi

if [[ -s $tmp/over ]]; then
  printf '\n' >&2
  cat "$tmp/over" >&2
  exit 1
fi
exit "$failed"
