# bash completion for define: the headwords of ./dictionary.txt that begin
# with what has been typed, ASCII case ignored.

# Prints the distinct headwords of dictionary.txt that begin with $1. A
# sorted file (as `sort -f` sorts) is searched with look; any other is read
# once. Whether the file is sorted is worked out once per file version.
_define_headwords() {
    local prefix=$1 file=dictionary.txt stamp
    stamp=$(stat -L -c '%d:%i:%s:%Y' -- "$file" 2>/dev/null) || return 0
    if [[ $stamp != "${_define_sorted_stamp-}" ]]; then
        _define_sorted_stamp=$stamp
        _define_sorted=no
        if command -v look >/dev/null && LC_ALL=C sort -c -f -s -- "$file" 2>/dev/null; then
            _define_sorted=yes
        fi
    fi
    if [[ $_define_sorted == yes && -n $prefix ]]; then
        LC_ALL=C look -f -- "$prefix" "$file"
    else
        LC_ALL=C awk -v prefix="$prefix" '
            BEGIN { prefix = tolower(prefix); n = length(prefix) }
            tolower(substr($0, 1, n)) == prefix { print }' "$file"
    fi | LC_ALL=C awk '{ sub(/ .*/, ""); sub(/\r$/, "") } !seen[$0]++'
}

_define() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    ((COMP_CWORD == 1)) || return 0
    local IFS=$'\n'
    COMPREPLY=($(_define_headwords "$cur"))
}

complete -F _define define
