#!/usr/bin/env bash
# Installs the build into a staging directory and runs the installed command
# there, on the installed dictionary. The shell files that have it read that
# dictionary from other folders are tried by shell_file_test.sh.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Folders rwxr-xr-x, programs (the commands and the completions' helper)
# too, and every other file rw-r--r--, as installed below $1.
check_modes() {
  local wrong
  wrong=$(cd "$1" && find . -type d ! -perm 755 -o -type f \( -path '*/bin/*' -o -path '*/lib/define/*' \) ! -perm 755 \
    -o -type f ! -path '*/bin/*' ! -path '*/lib/define/*' ! -perm 644)
  [[ -z $wrong ]] || { printf 'installed with the wrong mode:\n%s\n' "$wrong"; exit 1; }
}
# Neither a private umask nor one that lets the group write changes a mode.
(umask 077 && DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null)
check_modes "$stage/usr"
for file in bin/define bin/define-convert share/man/man1/define.1.gz share/man/man1/define-convert.1.gz \
  lib/define/define-complete share/define/shell/define.bash share/define/shell/define.zsh \
  share/define/shell/define.fish share/bash-completion/completions/define \
  share/zsh/vendor-completions/_define share/fish/vendor_completions.d/define.fish \
  share/define/dictionary.txt share/doc/define/copyright share/doc/define/changelog.gz \
  share/doc/define-data/copyright share/doc/define-data/changelog.gz; do
  [[ -f $stage/usr/$file ]] || { echo "not installed: $file"; exit 1; }
done
grep -q 'License: WordNet' "$stage/usr/share/doc/define-data/copyright" || { echo "no WordNet licence"; exit 1; }
grep -q 'License: Unicode' "$stage/usr/share/doc/define/copyright" || { echo "no Unicode licence"; exit 1; }
# zsh looks for completion under /usr/local in site-functions.
(umask 002 && DESTDIR=$stage/local cmake --install "$build" --prefix /usr/local >/dev/null)
check_modes "$stage/local/usr"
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
