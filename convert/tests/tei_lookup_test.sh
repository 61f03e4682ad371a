#!/usr/bin/env bash
# Converts a TEI dictionary written here, compressed, with the built
# define-convert, and looks its words up with the built define: a
# headword, a form nested in another, a headword in other capitals, the
# information entries.
set -euo pipefail
build=$(cd "$1" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
gzip -c >"$dir/lat-deu.tei.gz" <<'TEI'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TEI SYSTEM "freedict-P5.dtd">
<TEI xmlns="http://www.tei-c.org/ns/1.0">
  <teiHeader><fileDesc>
    <titleStmt><title>Lateinisch-Deutsch</title></titleStmt>
    <editionStmt><edition>1.0.3</edition></editionStmt>
    <publicationStmt><availability><p>GNU General Public License</p></availability></publicationStmt>
  </fileDesc></teiHeader>
  <text><body>
    <entry>
      <form><orth>Africa</orth><form type="infl"><orth>Africae</orth><gramGrp><case>gen</case></gramGrp></form></form>
      <gramGrp><pos>n</pos><gen>f</gen></gramGrp>
      <note type="usage">der Kontinent</note>
      <sense><cit type="trans"><quote>Afrika</quote></cit></sense>
    </entry>
  </body></text>
</TEI>
TEI
failures=0
fail() {
  printf 'tei_lookup_test: %s\n' "$1"
  failures=$((failures + 1))
}
"$build/define-convert" -o "$dir/dictionary.txt" "$dir/lat-deu.tei.gz" 2>"$dir/err" || fail "conversion: $(<"$dir/err")"
# Looks up $1 and compares the lines with the rest.
expect() {
  local word=$1 got wanted
  shift
  got=$(cd "$dir" && "$build/define" "$word" 2>&1) || true
  wanted=$(printf '%s\n' "$@")
  [[ $got == "$wanted" ]] || fail "define $word: got '$got', expected '$wanted'"
}
expect Africa 'Africa (Africae <gen>) <n, f> Usage: der Kontinent Afrika'
expect africae 'Africae Africa (Africae <gen>) <n, f> Usage: der Kontinent Afrika'
expect 00-database-short '00-database-short Lateinisch-Deutsch ver. 1.0.3'
expect 00-database-info \
  '00-database-info Lateinisch-Deutsch | Edition: 1.0.3 | Availability: GNU General Public License'
((failures == 0))
