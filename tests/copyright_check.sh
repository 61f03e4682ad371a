#!/usr/bin/env bash
# Checks that a machine-readable copyright file quotes each licence text
# byte for byte: the stand-alone "License: NAME" paragraph, its lines
# unindented and each " ." an empty line, must be the file given for NAME.
#
#   copyright_check.sh COPYRIGHT NAME=FILE...
set -euo pipefail
copyright=$1
shift
status=0
for pair in "$@"; do
  name=${pair%%=*}
  file=${pair#*=}
  quoted=$(mktemp)
  # A stand-alone licence paragraph begins with its License field, after an
  # empty line; the License fields of Files paragraphs follow other fields.
  if ! awk -v name="$name" '
    in_text && /^ / { print ($0 == " .") ? "" : substr($0, 2); next }
    { in_text = 0 }
    previous == "" && $0 == "License: " name { in_text = 1; found = 1 }
    { previous = $0 }
    END { exit found ? 0 : 1 }' "$copyright" >"$quoted"; then
    echo "$copyright: no licence paragraph for $name"
    status=1
  elif ! cmp -s "$quoted" "$file"; then
    echo "$copyright: the $name licence is not $file byte for byte:"
    diff "$file" "$quoted" || true
    status=1
  fi
  rm -f "$quoted"
done
exit "$status"
