# Sourced by bash, makes `define` look in ./dictionary.txt where there is
# one and in the installed dictionary where there is none, and says so in
# one line once that is removed. When standard output is a terminal, a
# lookup of a word goes through ${DEFINE_PAGER-${PAGER:-less -FRX}} (a
# command and its arguments, split at blanks; DEFINE_PAGER=cat or an empty
# one turns it off), as git and man page theirs; when standard error is a
# terminal and the word is not found, the headwords that differ from it
# only in case, accents, punctuation or ß/ss follow there. The installed
# dictionary and the helper are found from this file's place, so any prefix
# works.

_define_installed=$(dirname -- "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")")/dictionary.txt
_define_helper=${_define_installed%/share/define/dictionary.txt}/lib/define/define-complete

# The lookup in the folder of the dictionary $1, of the words after it.
_define_lookup() {
    if [[ $1 == dictionary.txt ]]; then
        command define "${@:2}"
    else
        (cd -- "${1%/*}" && command define "${@:2}")
    fi
}

# Standard input to standard output, through the pager on a terminal.
_define_page() {
    local -a pager
    read -r -a pager <<<"${DEFINE_PAGER-${PAGER:-less -FRX}}"
    if [[ -t 1 ]] && ((${#pager[@]} > 0)) && command -v -- "${pager[0]}" >/dev/null; then
        "${pager[@]}"
    else
        command cat
    fi
}

define() {
    local dictionary=dictionary.txt out similar
    if [[ ! -e dictionary.txt ]]; then
        if [[ ! -e $_define_installed ]]; then
            printf 'define: no dictionary.txt here, and %s has been removed\n' "$_define_installed" >&2
            return 1
        fi
        dictionary=$_define_installed
    fi
    # Without a word, define prompts for one: nothing to page.
    if (($# == 0)) || [[ ! -t 1 && ! -t 2 ]]; then
        _define_lookup "$dictionary" "$@"
        return
    fi
    # The dot keeps the last newlines, which $(...) would drop.
    out=$(_define_lookup "$dictionary" "$@"; printf .)
    printf '%s' "${out%.}" | _define_page
    if [[ -t 2 && $out == $'No definition found\n.' && -x $_define_helper ]]; then
        similar=$("$_define_helper" --similar "$1" "$dictionary")
        [[ -z $similar ]] || printf 'Similar headwords: %s\n' "${similar//$'\n'/ }" >&2
    fi
    return 0
}
