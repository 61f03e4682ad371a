#!/usr/bin/env bash
# The completion as a new user gets it: a user made by `useradd -m`, with
# the files that Debian gives every new user, and the one line that the
# README ($2) gives for each shell, completes `define` in interactive bash
# and zsh on a pseudo-terminal (script(1)), and in fish, with the build in
# $1 installed. XDG_DATA_DIRS and zsh's fpath name the staged installation,
# as /usr/share and its vendor-completions are named by default. Runs only
# as root (exit 77, skipped, otherwise), and removes the user again.
set -euo pipefail
if ((EUID != 0)); then
  echo "not root: no user to add"
  exit 77
fi
build=$(realpath "$1")
readme=$2
dir=$(mktemp -d)
user=define-setup-$$
trap 'userdel -r "$user" 2>/dev/null; rm -rf "$dir"' EXIT
bash "$(dirname "$0")/stage_install.sh" "$build" "$dir/prefix"
chmod 755 "$dir"
chmod -R a+rX "$dir/prefix"
useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
printf '%s\n' 'Apple a company' 'apple a fruit' 'applesauce a food' 'banana b' >"$home/dictionary.txt"
chown "$user:" "$home/dictionary.txt"

# The README's line that matches the pattern $1.
line_for() {
  grep -m 1 -E -- "$1" "$readme" || true
}

status=0
fail() {
  printf '%s\n' "$1"
  status=1
}

# Runs an interactive shell of the user on a pseudo-terminal with the keys
# of the file $2, and prints what each line marked by RES showed.
as_user() {
  # shellcheck disable=SC2016 # expanded by sh
  runuser -u "$user" -- env -i HOME="$home" USER="$user" TERM=xterm LC_ALL=C.UTF-8 \
    PATH="$dir/prefix/bin:/usr/bin:/bin" XDG_DATA_DIRS="$dir/prefix/share:/usr/share" \
    sh -c 'cd && exec script -qfec "$0" /dev/null' "$1" <"$2" | tr -d '\r' | grep -a -o 'RES .*' || true
}

# bash: a new user's .bashrc loads bash-completion already; root's does
# not, and gets the README's line.
if [[ -r /usr/share/bash-completion/bash_completion ]]; then
  bashrc_line=$(line_for '^\. /usr/share/bash-completion/bash_completion$')
  [[ -n $bashrc_line ]] || fail "README.md gives no line that loads bash-completion"
  for bashrc in skel root; do
    if [[ $bashrc == root ]]; then
      { cat /usr/share/base-files/dot.bashrc; printf '%s\n' "$bashrc_line"; } >"$home/.bashrc"
    fi
    # shellcheck disable=SC2016 # expanded by the shell under test
    printf 'define ap\e*\001x=(\005); printf "R%%s %%s\\n" ES "${x[*]:1}"\nexit\n' >"$dir/keys"
    got=$(as_user 'bash -i' "$dir/keys")
    [[ $got == 'RES Apple apple applesauce' ]] || fail "bash ($bashrc .bashrc): expected 'RES Apple apple applesauce', got '$got'"
  done
else
  echo "bash-completion is not installed: bash left out"
fi

if command -v zsh >/dev/null; then
  zshrc_line=$(line_for '^autoload .*compinit$')
  [[ $zshrc_line == *compinit* ]] || fail "README.md gives no line with compinit"
  # shellcheck disable=SC2016 # expanded by zsh
  printf 'fpath=(%q $fpath)\n' "$dir/prefix/share/zsh/site-functions" >"$home/.zshenv"
  printf '%s\n' "$zshrc_line" >"$home/.zshrc"
  # shellcheck disable=SC2016 # expanded by the shell under test
  printf 'define %s\t\001x=(\005); print -r -- ${(U):-res} $x\n' ban ap >"$dir/keys"
  echo exit >>"$dir/keys"
  got=$(as_user 'zsh -i' "$dir/keys" | paste -sd ,)
  [[ $got == 'RES define banana,RES define ap' ]] || fail "zsh: expected 'RES define banana,RES define ap', got '$got'"
fi

# fish needs no line at all.
if command -v fish >/dev/null; then
  got=$(runuser -u "$user" -- env -i HOME="$home" PATH="$dir/prefix/bin:/usr/bin:/bin" LC_ALL=C.UTF-8 \
    XDG_DATA_DIRS="$dir/prefix/share:/usr/share" sh -c 'cd && fish -c "complete -C \"define ap\""' | paste -sd ' ')
  [[ $got == 'Apple apple applesauce' ]] || fail "fish: expected 'Apple apple applesauce', got '$got'"
fi
((status == 0)) || exit 1
echo "a new user's shells complete define"
