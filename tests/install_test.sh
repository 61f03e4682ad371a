#!/usr/bin/env bash
# Installs the build into a staging directory and runs the installed command
# there, on the installed dictionary. The shell files that have it read that
# dictionary from other folders are tried by shell_file_test.sh.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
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
# What a user needs, and nothing that only the Debian packages need (their
# changelog and lintian overrides).
installed=$(cd "$stage/usr" && find . -type f | LC_ALL=C sort)
expected='./bin/define
./bin/define-convert
./lib/define/define-complete
./share/bash-completion/completions/define
./share/define/dictionary.txt
./share/define/shell/define.bash
./share/define/shell/define.fish
./share/define/shell/define.zsh
./share/doc/define-data/copyright
./share/doc/define/README.md
./share/doc/define/copyright
./share/fish/vendor_completions.d/define.fish
./share/man/man1/define-convert.1.gz
./share/man/man1/define.1.gz
./share/zsh/vendor-completions/_define'
if [[ $installed != "$expected" ]]; then
  printf 'installed:\n%s\nexpected:\n%s\n' "$installed" "$expected"
  exit 1
fi
# Each licence whole, as its own file has it.
for package in define define-data; do
  bash "$source_dir/tests/copyright_check.sh" "$stage/usr/share/doc/$package/copyright" Expat="$source_dir/LICENSE" \
    Unicode-Data-Files="$source_dir/tools/casefold/LICENSE.Unicode" WordNet="$build/LICENSE.WordNet"
done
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
