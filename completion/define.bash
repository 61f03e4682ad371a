# bash completion for define: the headwords that begin with what has been
# typed, case folded as define folds it, from ./dictionary.txt where there
# is one and from the installed dictionary where there is none. The helper
# and that dictionary are found from this file's place, so any prefix works.

_define_share=$(dirname -- "$(dirname -- "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")")")

# Prints the distinct headwords that begin with $1, in the dictionary's order.
_define_headwords() {
    local dictionary=dictionary.txt helper=${_define_share%/*}/lib/define/define-complete
    [[ -e $dictionary ]] || dictionary=$_define_share/define/dictionary.txt
    [[ -r $dictionary && -x $helper ]] || return 0
    "$helper" "$1" "$dictionary"
}

_define() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    ((COMP_CWORD == 1)) || return 0
    # Read as lines, so that a headword such as `a*` is not a file pattern;
    # taken as they come, since the helper has folded case already.
    mapfile -t COMPREPLY < <(_define_headwords "$cur")
}

complete -F _define define
