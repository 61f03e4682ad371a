# Sourced by fish, makes `define` look in ./dictionary.txt where there is
# one and in the installed dictionary where there is none; once that is
# removed, define says so as it says of a missing ./dictionary.txt. The
# installed dictionary is found from this file's place, so any prefix
# works.

set -g __define_installed (path resolve (status dirname)/..)/dictionary.txt

function define --description 'Look a word up in dictionary.txt, or in the installed one'
    if not test -e dictionary.txt
        # fish has no subshell: sh changes folder for the lookup alone.
        sh -c 'cd -- "$1" && shift && exec define "$@"' sh (path dirname $__define_installed) $argv
    else
        command define $argv
    end
end
