# Sourced by fish, makes `define` look in ./dictionary.txt where there is
# one and in the installed dictionary where there is none, and says so in
# one line once that is removed. When standard output is a terminal, a
# lookup of a word goes through $DEFINE_PAGER, or else $PAGER, or else
# less -FRX (a command and its arguments, split at blanks; DEFINE_PAGER=cat
# or an empty one turns it off), as git and man page theirs; when standard
# error is a terminal and the word is not found, the headwords that differ
# from it only in case, accents, punctuation or ß/ss follow there. The
# installed dictionary and the helper are found from this file's place, so
# any prefix works.

set -g __define_installed (path resolve (status dirname)/..)/dictionary.txt
set -g __define_helper (path dirname (path dirname (path dirname $__define_installed)))/lib/define/define-complete

# The lookup in the folder of the dictionary $argv[1], of the words after it.
function __define_lookup
    if test $argv[1] = dictionary.txt
        command define $argv[2..]
    else
        # fish has no subshell: sh changes folder for the lookup alone.
        sh -c 'cd -- "$1" && shift && exec define "$@"' sh (path dirname $argv[1]) $argv[2..]
    end
end

# Standard input to standard output, through the pager on a terminal.
function __define_page
    if set -q DEFINE_PAGER
        set pager (string split -n ' ' -- $DEFINE_PAGER)
    else if test -n "$PAGER"
        set pager (string split -n ' ' -- $PAGER)
    else
        set pager less -FRX
    end
    if isatty stdout; and set -q pager[1]; and command -q $pager[1]
        command $pager
    else
        command cat
    end
end

function define --description 'Look a word up in dictionary.txt, or in the installed one'
    set -l dictionary dictionary.txt
    if not test -e dictionary.txt
        if not test -e $__define_installed
            printf 'define: no dictionary.txt here, and %s has been removed\n' $__define_installed >&2
            return 1
        end
        set dictionary $__define_installed
    end
    # Without a word, define prompts for one: nothing to page.
    if test (count $argv) -eq 0; or begin
            not isatty stdout; and not isatty stderr
        end
        __define_lookup $dictionary $argv
        return
    end
    set -l out (__define_lookup $dictionary $argv | string collect -N)
    printf '%s' $out | __define_page
    if isatty stderr; and test "$out" = 'No definition found'\n; and test -x $__define_helper
        set -l similar ($__define_helper --similar $argv[1] $dictionary)
        set -q similar[1]; and printf 'Similar headwords: %s\n' (string join ' ' -- $similar) >&2
    end
    return 0
end
