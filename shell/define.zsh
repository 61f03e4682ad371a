# Sourced by zsh, makes `define` look in ./dictionary.txt where there is one
# and in the installed dictionary where there is none, while that is
# installed. The installed dictionary is found from this file's place, so
# any prefix works.

typeset -g _define_installed=${${(%):-%x}:A:h:h}/dictionary.txt

define() {
    if [[ ! -e dictionary.txt && -r $_define_installed ]]; then
        # -q: no chpwd hook may print into the lookup's output.
        (builtin cd -q -- ${_define_installed:h} && command define "$@")
    else
        command define "$@"
    fi
}
