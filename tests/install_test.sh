#!/usr/bin/env bash
# Installs the build into a staging directory and runs the installed command
# there, on the installed dictionary.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
for file in bin/define bin/define-convert share/man/man1/define.1.gz share/man/man1/define-convert.1.gz share/bash-completion/completions/define \
  share/zsh/vendor-completions/_define share/fish/vendor_completions.d/define.fish \
  share/define/dictionary.txt share/doc/define/LICENSE.WordNet share/doc/define/copyright \
  share/doc/define/changelog.gz; do
  [[ -f $stage/usr/$file ]] || { echo "not installed: $file"; exit 1; }
done
# zsh looks for completion under /usr/local in site-functions.
DESTDIR=$stage/local cmake --install "$build" --prefix /usr/local >/dev/null
[[ -f $stage/local/usr/local/share/zsh/site-functions/_define ]] || { echo "not installed: site-functions/_define"; exit 1; }
mkdir "$stage/lookup"
cp "$stage/usr/share/define/dictionary.txt" "$stage/lookup"
# An emulator runs a command built for another processor.
# shellcheck disable=SC2086
got=$(cd "$stage/lookup" && ${DEFINE_TEST_EMULATOR:-} "$stage/usr/bin/define" APPLE)
expected=$(grep '^apple ' "$stage/usr/share/define/dictionary.txt")
if [[ $got != "$expected" ]]; then
  printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$got"
  exit 1
fi
echo "installed define finds apple"
