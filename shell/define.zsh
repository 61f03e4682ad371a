# Sourced by zsh, makes `define` look in ./dictionary.txt where there is
# one and in the installed dictionary where there is none; once that is
# removed, define says so as it says of a missing ./dictionary.txt. The
# installed dictionary is found from this file's place, so any prefix
# works.

typeset -g _define_installed=${${(%):-%x}:A:h:h}/dictionary.txt

define() {
    if [[ ! -e dictionary.txt ]]; then
        # -q: no chpwd hook may print into the lookup's output.
        (builtin cd -q -- ${_define_installed:h} && command define "$@")
    else
        command define "$@"
    fi
}
