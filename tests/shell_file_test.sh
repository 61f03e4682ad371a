#!/usr/bin/env bash
# The shell files as the build in $1 installs them, sourced by the guarded
# lines that the README and the manual ($2) give, in bash, zsh and fish:
# define looks in ./dictionary.txt where there is one and in the installed
# dictionary elsewhere; without that dictionary it is the plain command;
# without the shell file the line does nothing and prints nothing.
set -euo pipefail
build=$(realpath "$1")
source_dir=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bash "$(dirname "$0")/stage_install.sh" "$build" "$dir/prefix"
installed=$dir/prefix/share/define/dictionary.txt
mkdir "$dir/here" "$dir/elsewhere"
printf '%s\n' 'apple the one here' 'pear here too' >"$dir/here/dictionary.txt"
manual=$(MANWIDTH=200 man -l "$source_dir/man/define.1" 2>/dev/null)

status=0
fail() {
  printf '%s: %s\n' "$shell" "$1"
  status=1
}
for shell in bash zsh fish; do
  command -v "$shell" >/dev/null || continue
  case $shell in
    bash) file=define.bash run=(bash --norc --noprofile -c) ;;
    zsh) file=define.zsh run=(zsh -f -c) ;;
    fish) file=define.fish run=(fish --no-config -c) ;;
  esac
  line=$(grep -m 1 -F "/usr/share/define/shell/$file" "$source_dir/README.md") || {
    fail "README.md gives no line for $file"
    continue
  }
  grep -qF -- "$line" <<<"$manual" || fail "the manual lacks: $line"
  line=${line//\/usr\/share/$dir/prefix/share}
  printf '%s\n' 'apple the installed one' 'pear installed too' >"$installed"
  # shellcheck disable=SC2016 # expanded by the shell under test
  got=$(PATH=$dir/prefix/bin:$PATH "${run[@]}" "$line; cd $dir/elsewhere; define APPLE; echo pear | define; \
    cd $dir/here; define apple" 2>&1)
  want=$(printf '%s\n' 'apple the installed one' 'Please enter the word you wish to define:' '' \
    'pear installed too' 'apple the one here')
  [[ $got == "$want" ]] || fail "expected:"$'\n'"$want"$'\n'"got:"$'\n'"$got"
  rm "$installed"
  got=$(PATH=$dir/prefix/bin:$PATH "${run[@]}" "$line; cd $dir/elsewhere; define apple" 2>&1)
  want=$(printf '%s\n' 'Error! Dictionary file not opening!' 'No definition found' 'invalid argument')
  [[ $got == "$want" ]] || fail "without the installed dictionary, expected:"$'\n'"$want"$'\n'"got:"$'\n'"$got"
  mv "$dir/prefix/share/define/shell/$file" "$dir/$file"
  got=$("${run[@]}" "$line" 2>&1) || true
  [[ -z $got ]] || fail "without $file, the line printed: $got"
  mv "$dir/$file" "$dir/prefix/share/define/shell/$file"
done
((status == 0)) || exit 1
echo "the shell files find the installed dictionary"
