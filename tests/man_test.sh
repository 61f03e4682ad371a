#!/usr/bin/env bash
# The manual page has no groff warnings and renders with man.
set -euo pipefail
page=$1
warnings=$(groff -man -ww -z "$page" 2>&1)
if [[ -n $warnings ]]; then
  printf '%s\n' "$warnings"
  exit 1
fi
rendered=$(MANWIDTH=80 man -l "$page" 2>&1)
for heading in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" DIAGNOSTICS EXAMPLES; do
  grep -q "^$heading" <<<"$rendered" || { echo "no $heading section"; exit 1; }
done
echo "manual page renders"
