# Sourced by bash, makes `define` look in ./dictionary.txt where there is
# one and in the installed dictionary where there is none; once that is
# removed, define says so as it says of a missing ./dictionary.txt. The
# installed dictionary is found from this file's place, so any prefix
# works.

_define_installed=$(dirname -- "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")")/dictionary.txt

define() {
    if [[ ! -e dictionary.txt ]]; then
        (cd -- "${_define_installed%/*}" && command define "$@")
    else
        command define "$@"
    fi
}
