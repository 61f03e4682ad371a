# fish completion for define: the headwords that begin with what has been
# typed, case folded as define folds it, from ./dictionary.txt where there
# is one and from the installed dictionary where there is none. The helper
# and that dictionary are found from this file's place, so any prefix works.

function __define_headwords
    set -l share (path dirname (path dirname (path dirname (path resolve (functions --details __define_headwords)))))
    set -l dictionary dictionary.txt
    test -e $dictionary; or set dictionary $share/define/dictionary.txt
    set -l helper (path dirname $share)/lib/define/define-complete
    test -r $dictionary -a -x $helper; or return
    $helper (commandline -ct) $dictionary
end

# define takes one word and no file names.
complete -c define -f
complete -c define -f -n 'test (count (commandline -opc)) -eq 1' -a '(__define_headwords)'
