#!/usr/bin/env bash
# Each manual page given has no groff warnings and renders with man, and
# its examples (the sections EXAMPLES and HOW WORDS MATCH) render the same
# words under the POSIX locale as under C.UTF-8: a character that the POSIX
# locale cannot show is drawn as letters that it can (U+00DF as ss), which
# would turn an example into another word.
set -euo pipefail
# The words of the examples of page $1 as man renders it under the locale
# $2, with the typographic quotes and bullet of UTF-8 as the POSIX locale
# draws them.
example_words() {
  LC_ALL=$2 MANWIDTH=1000 man -l "$1" 2>/dev/null | col -b |
    awk '/^(EXAMPLES|HOW WORDS MATCH)$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' |
    sed -e 's/[“”]/"/g' -e "s/[‘’]/'/g" -e 's/•/o/g' | tr -s ' \t' '\n'
}
for page in "$@"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  if [[ -n $warnings ]]; then
    printf '%s\n' "$warnings"
    exit 1
  fi
  rendered=$(MANWIDTH=80 man -l "$page" 2>&1)
  for heading in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" DIAGNOSTICS EXAMPLES; do
    grep -q "^$heading" <<<"$rendered" || { echo "$page: no $heading section"; exit 1; }
  done
  [[ -n $(example_words "$page" C) ]] || { echo "$page: no examples found"; exit 1; }
  if ! changed=$(diff <(example_words "$page" C.UTF-8) <(example_words "$page" C)); then
    printf '%s: example words that render otherwise under LC_ALL=C (<: C.UTF-8, >: C):\n%s\n' "$page" "$changed"
    exit 1
  fi
done
echo "manual pages render, their examples the same under the POSIX locale"
