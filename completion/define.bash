# bash completion for define: the headwords of ./dictionary.txt that begin
# with what has been typed, ASCII case ignored.

# Prints the distinct headwords of dictionary.txt that begin with $1, from
# one pass over the file, as the zsh and fish completions find them.
_define_headwords() {
    [[ -r dictionary.txt ]] || return 0
    LC_ALL=C awk -v prefix="$1" '
        BEGIN { prefix = tolower(prefix); n = length(prefix) }
        tolower(substr($0, 1, n)) == prefix { sub(/ .*/, ""); sub(/\r$/, ""); if (!seen[$0]++) print }
      ' dictionary.txt
}

_define() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    ((COMP_CWORD == 1)) || return 0
    # Read as lines, so that a headword such as `a*` is not a file pattern.
    mapfile -t COMPREPLY < <(_define_headwords "$cur")
}

complete -F _define define
