#!/usr/bin/env bash
# Speed and peak memory of define-convert on Wiktionary's JSON lines, with
# its default sort memory, on a file this script writes: objects as
# wiktextract gives them, of varied size (forms, sounds, senses with tags,
# glosses and examples, and the translations, templates and categories the
# converter passes over), one in a thousand of a few hundred kilobytes. The
# runs' median, least and most are printed, in MB of input a second.
#
#   bench/wiktionary_convert.sh [-c CPUS] [-m MB] [RUNS]
#       (after cmake --workflow --preset release)
#
# -c runs the converter on those processors only (taskset -c CPUS), -m
# sets the file's size (300 MB by default); RUNS defaults to 3.
set -euo pipefail
cd "$(dirname "$0")/.."
pin=()
megabytes=300
while (($# > 0)); do
  case $1 in
    -c) pin=(taskset -c "$2"); shift 2 ;;
    -m) megabytes=$2; shift 2 ;;
    *) break ;;
  esac
done
runs=${1:-3}
converter=$PWD/build/release/define-convert
[[ -x $converter ]] || { echo "no $converter: run cmake --workflow --preset release first" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "no /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The objects, from a fixed seed, until the file has the size asked for.
awk -v limit=$((megabytes * 1000000)) 'BEGIN {
  srand(7)
  split("noun verb adj adv name prep pron intj num", pos, " ")
  split("countable uncountable transitive intransitive archaic slang informal obsolete rare figuratively", tag, " ")
  split("de fr es it pt ru ja zh nl sv pl fi", lang, " ")
  letters = "abcdefghijklmnopqrstuvwxyz"
  while (written < limit) {
    n++
    word = ""
    len = 3 + int(rand() * 9)
    for (i = 0; i < len; i++) word = word substr(letters, 1 + int(rand() * 26), 1)
    line = "{\"pos\": \"" pos[1 + int(rand() * 9)] "\", \"head_templates\": [{\"name\": \"en-noun\", \"args\": {}, \"expansion\": \"" word " (plural " word "s)\"}]"
    line = line ", \"forms\": [{\"form\": \"" word "s\", \"tags\": [\"plural\"]}"
    if (rand() < 0.3) line = line ", {\"form\": \"" word "e\", \"tags\": [\"alternative\"]}"
    line = line "], \"etymology_text\": \"From Middle English " word ", from Old English " word "a, of Germanic origin.\""
    line = line ", \"sounds\": [{\"ipa\": \"/" word "/\", \"tags\": [\"UK\"]}, {\"ipa\": \"/" word "ə/\", \"tags\": [\"US\"]}, {\"audio\": \"en-" word ".ogg\", \"ogg_url\": \"https://upload.example.org/" word ".ogg\"}]"
    line = line ", \"word\": \"" word "\", \"lang\": \"English\", \"lang_code\": \"en\", \"senses\": ["
    senses = 1 + int(rand() * rand() * 12)
    for (s = 0; s < senses; s++) {
      gloss = "A " word " of the kind that is"
      words = 3 + int(rand() * 25)
      for (i = 0; i < words; i++) gloss = gloss " " substr(letters, 1 + int(rand() * 20), 2 + int(rand() * 6))
      line = line (s ? ", " : "") "{\"glosses\": [\"" gloss ".\""
      if (rand() < 0.3) line = line ", \"Of a " word ", \\\"quoted\\\" and \\u00e9scaped.\""
      line = line "], \"tags\": [\"" tag[1 + int(rand() * 10)] "\"], \"categories\": [{\"name\": \"English nouns\", \"kind\": \"other\", \"source\": \"w\"}], \"links\": [[\"" word "\", \"" word "#English\"]]"
      if (rand() < 0.5) line = line ", \"examples\": [{\"text\": \"The " word " was seen in the morning.\", \"type\": \"example\"}, {\"text\": \"Der " word ".\", \"english\": \"The " word ".\"}]"
      line = line ", \"id\": \"en-" word "-" s "\"}"
    }
    line = line "], \"translations\": ["
    translations = int(rand() * rand() * 60)
    if (n % 1000 == 0) translations = 3000
    for (t = 0; t < translations; t++)
      line = line (t ? ", " : "") "{\"lang\": \"L\", \"code\": \"" lang[1 + int(rand() * 12)] "\", \"word\": \"" word t "\", \"sense\": \"a kind of " word "\", \"tags\": [\"masculine\"]}"
    line = line "]}"
    print line
    written += length(line) + 1
  }
}' >"$work/en.jsonl"
bytes=$(wc -c <"$work/en.jsonl")
cat "$work/en.jsonl" >/dev/null

for ((run = 0; run < runs; run++)); do
  start=$(date +%s%N)
  "${pin[@]}" /usr/bin/time -f '%M' -o "$work/peak" "$converter" -o "$work/out.txt" "$work/en.jsonl" 2>"$work/told"
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(cat "$work/peak")" >>"$work/runs"
done
summary() { cut -d' ' -f"$1" "$work/runs" | sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
rate() { cut -d' ' -f1 "$work/runs" | sort -n | awk -v b="$bytes" '{ v[NR] = $1 } END { printf "%.0f (%.0f-%.0f)", b / 1000 / v[int((NR + 1) / 2)], b / 1000 / v[NR], b / 1000 / v[1] }'; }
echo "processors:  ${pin[*]:-all $(nproc)}, load $(cut -d' ' -f1-3 /proc/loadavg); $runs runs"
echo "input:       $((bytes / 1000000)) MB, $(wc -l <"$work/en.jsonl") objects; $(($(wc -c <"$work/out.txt") / 1000000)) MB written"
echo "time:        $(summary 1) ms"
echo "speed:       $(rate) MB/s of input"
echo "peak memory: $(summary 2) KiB"
sed 's/^/converter:   /' "$work/told"
