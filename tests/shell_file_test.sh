#!/usr/bin/env bash
# The shell files as the build in $1 installs them, sourced by the guarded
# lines that the README and the manual ($2) give, in bash, zsh and fish:
# define looks in ./dictionary.txt where there is one and in the installed
# dictionary elsewhere; without that dictionary, or without the whole
# installation, it says so in one line; without the shell file the line
# does nothing and prints nothing. On a pseudo-terminal (script(1)), a
# lookup of a word goes through the pager and a word not found is followed
# by its near misses on standard error, while what is not a terminal gets
# the lookup's output as it is.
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

  # On a terminal: run by script(1), which ends when the shell does. Each
  # case is a command, then what the terminal shows and what the file
  # `out` holds after it.
  printf '%s\n' 'apple the installed one' 'Straße street' 'naive simple' >"$installed"
  terminal_cases=(
    "DEFINE_PAGER='sed s/^/paged:/' define APPLE" 'paged:apple the installed one' ''
    "PAGER='sed s/^/paged:/' define APPLE" 'paged:apple the installed one' ''
    "PAGER='sed s/^/paged:/' DEFINE_PAGER='sed s/^/mine:/' define APPLE" 'mine:apple the installed one' ''
    "PAGER='sed s/^/paged:/' DEFINE_PAGER=cat define APPLE" 'apple the installed one' ''
    "PAGER='sed s/^/paged:/' DEFINE_PAGER= define APPLE" 'apple the installed one' ''
    "DEFINE_PAGER=no-such-pager define APPLE" 'apple the installed one' ''
    "echo apple | DEFINE_PAGER='sed s/^/paged:/' define" \
    $'Please enter the word you wish to define:\n\napple the installed one' ''
    "DEFINE_PAGER='sed s/^/paged:/' define APPLE >out" '' $'apple the installed one\n'
    "DEFINE_PAGER=cat define STRASSE" $'No definition found\nSimilar headwords: Straße' ''
    "DEFINE_PAGER=cat define naïve >out" 'Similar headwords: naive' $'No definition found\n'
    "DEFINE_PAGER=cat define strasse 2>/dev/null" 'No definition found' ''
    "DEFINE_PAGER=cat define zyzzyvax" 'No definition found' ''
  )
  for ((i = 0; i < ${#terminal_cases[@]}; i += 3)); do
    case=${terminal_cases[i]}
    rm -f "$dir/elsewhere/out"
    # shellcheck disable=SC2016 # expanded by the shell under test
    screen=$(cd "$dir/elsewhere" && PATH=$dir/prefix/bin:$PATH script -qfec "$(printf '%q ' "${run[@]}" \
      "$line; $case")" /dev/null </dev/null | tr -d '\r')
    [[ $screen == "${terminal_cases[i + 1]}" ]] ||
      fail "on a terminal, $case: expected:"$'\n'"${terminal_cases[i + 1]}"$'\n'"got:"$'\n'"$screen"
    out=$(cat "$dir/elsewhere/out" 2>/dev/null; printf .)
    [[ ${out%.} == "${terminal_cases[i + 2]}" ]] || fail "on a terminal, $case: out held: ${out%.}"
  done

  rm "$installed"
  got=$(PATH=$dir/prefix/bin:$PATH "${run[@]}" "$line; cd $dir/elsewhere; define apple || echo failed" 2>&1)
  want="define: no dictionary.txt here, and $installed has been removed"$'\n'"failed"
  [[ $got == "$want" ]] || fail "without the installed dictionary, expected:"$'\n'"$want"$'\n'"got:"$'\n'"$got"
  # The whole installation removed under a shell that has the function.
  cp -a "$dir/prefix" "$dir/kept"
  got=$(PATH=$dir/prefix/bin:$PATH "${run[@]}" "$line; rm -r $dir/prefix/share; cd $dir/elsewhere; define apple" 2>&1) || true
  rm -rf "$dir/prefix"
  mv "$dir/kept" "$dir/prefix"
  [[ $got == "${want%$'\n'*}" ]] || fail "without the installation, expected:"$'\n'"${want%$'\n'*}"$'\n'"got:"$'\n'"$got"
  mv "$dir/prefix/share/define/shell/$file" "$dir/$file"
  got=$("${run[@]}" "$line" 2>&1) || true
  [[ -z $got ]] || fail "without $file, the line printed: $got"
  mv "$dir/$file" "$dir/prefix/share/define/shell/$file"
done
((status == 0)) || exit 1
echo "the shell files find the installed dictionary"
