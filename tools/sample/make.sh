#!/usr/bin/env bash
# Cuts the sample dictionary from a converted WordNet: every line of a few
# common words, so that trying the command out works, and every 97th line
# of the rest; WordNet's licence, which travels with every copy, beside it.
#
#   tools/sample/make.sh WORDNET_FOLDER SAMPLE_FOLDER
#
# WORDNET_FOLDER holds what `define-convert -o FOLDER/dictionary.txt
# /usr/share/wordnet` writes: dictionary.txt and LICENSE.WordNet.
set -euo pipefail
if (($# != 2)); then
  echo "usage: tools/sample/make.sh WORDNET_FOLDER SAMPLE_FOLDER" >&2
  exit 2
fi
from=$1
to=$2
for file in dictionary.txt LICENSE.WordNet; do
  [[ -f $from/$file ]] || { echo "tools/sample/make.sh: $from/$file: no such file" >&2; exit 1; }
done
mkdir -p "$to"
LC_ALL=C awk -v words='apple banana book cat computer define dictionary dog house kelvin language light music orange run sun tree water word write' '
  BEGIN { n = split(words, list, " "); for (i = 1; i <= n; i++) keep[list[i]] = 1 }
  {
    headword = $0
    sub(/ .*/, "", headword)
    if (tolower(headword) in keep || (NR - 1) % 97 == 0) print
  }
' "$from/dictionary.txt" >"$to/dictionary.txt"
cp "$from/LICENSE.WordNet" "$to/LICENSE.WordNet"
echo "tools/sample/make.sh: $(wc -l <"$to/dictionary.txt") lines written to $to/dictionary.txt" >&2
