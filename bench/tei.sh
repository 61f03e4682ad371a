#!/usr/bin/env bash
# Times define-convert on TEI dictionaries: FreeDict's Latin - German
# (tests/data/tei/lat-deu.tei.gz, read compressed and uncompressed) and a
# large one generated here, of ENTRIES entries (by default 400000) with
# nested forms, grammar, several senses, translations, examples, notes and
# cross-references. Prints for each the median of RUNS runs (by default 5),
# its spread, the input's megabytes a second and the peak memory.
#
#   bench/tei.sh [-c CPUS] [ENTRIES] [RUNS]
#       (after cmake --workflow --preset release)
#
# -c runs the converter on those processors only (taskset -c CPUS).
set -euo pipefail
cd "$(dirname "$0")/.."
pin=()
if [[ ${1:-} == -c ]]; then
  pin=(taskset -c "$2")
  shift 2
fi
entries=${1:-400000}
runs=${2:-5}
converter=${DEFINE_CONVERT:-build/release/define-convert}
[[ -x $converter ]] || { echo "no $converter: run cmake --workflow --preset release first" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "no /usr/bin/time (sudo apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gzip -dc tests/data/tei/lat-deu.tei.gz >"$work/lat-deu.tei"
cp tests/data/tei/lat-deu.tei.gz "$work/lat-deu-gz.tei.gz"
awk -v n="$entries" 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
  print "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt><title>Generated</title>"
  print "</titleStmt><publicationStmt><availability><p>none</p></availability></publicationStmt></fileDesc>"
  print "</teiHeader><text><body>"
  for (i = 0; i < n; i++) {
    w = "wort" i
    printf "<entry xml:id=\"e%d\">\n  <form><orth>%s</orth><pron>vɔrt</pron>\n", i, w
    printf "    <form type=\"infl\"><orth>%sa</orth><gramGrp><gen>f</gen></gramGrp></form>\n", w
    printf "    <form type=\"infl\"><orth>%sum</orth><gramGrp><gen>n</gen></gramGrp></form></form>\n", w
    print "  <gramGrp><pos>adj</pos><gen>m</gen></gramGrp><note type=\"usage\">selten</note>"
    print "  <sense n=\"1\"><cit type=\"trans\"><quote>gut</quote></cit><cit type=\"trans\"><quote>brav</quote></cit>"
    print "    <cit type=\"example\"><quote>vir bonus</quote><cit type=\"trans\"><quote>ein guter Mann</quote></cit></cit></sense>"
    printf "  <sense n=\"2\"><def>rechtschaffen</def><xr>siehe <ref target=\"#e%d\">wort%d</ref></xr></sense>\n</entry>\n", i + 1, i + 1
  }
  print "</body></text></TEI>"
}' >"$work/generated.tei"

# Runs the converter on $1; prints its milliseconds and its peak memory in KiB.
measure() {
  local start end
  start=$(date +%s%N)
  "${pin[@]}" /usr/bin/time -f '%M' -o "$work/peak" "$converter" -o "$work/dictionary.txt" "$1" 2>/dev/null
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(cat "$work/peak")"
}
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for file in lat-deu.tei lat-deu-gz.tei.gz generated.tei; do
  : >"$work/times"
  : >"$work/peaks"
  for ((run = 0; run < runs; run++)); do
    read -r ms kib < <(measure "$work/$file")
    echo "$ms" >>"$work/times"
    echo "$kib" >>"$work/peaks"
  done
  bytes=$(stat -c %s "$work/${file%-gz.tei.gz}.tei" 2>/dev/null || stat -c %s "$work/$file")
  ms=$(median <"$work/times")
  printf '%-18s %6.1f MB (uncompressed), %7d lines: %s ms, %.1f MB/s, peak %s KiB\n' "$file" \
    "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" "$(wc -l <"$work/dictionary.txt")" "$(summary <"$work/times")" \
    "$(awk -v b="$bytes" -v t="$ms" 'BEGIN { print (t > 0 ? b / 1e3 / t : 0) }')" "$(median <"$work/peaks")"
done
