#!/usr/bin/env fish
# Asks fish's own completion engine for what `define WORD<TAB>` offers; then
# for each prefix of completion_cases.txt, on the dictionary as it is and
# sorted as `sort -f` sorts it.
set completion (realpath $argv[1])
set here (dirname (realpath (status filename)))
set dir (mktemp -d)
cd $dir
source $completion
printf '%s\n' 'Apple a company' 'apple a fruit' 'applesauce a food' 'banana b' 'Zebra z' >dictionary.txt

function expect --argument-names line expected
    set got (complete -C "$line" | string join ,)
    if test "$got" != "$expected"
        printf 'completing "%s": expected "%s", got "%s"\n' $line $expected $got
        cd /
        rm -rf $dir
        exit 1
    end
end

expect 'define ap' 'Apple,apple,applesauce'
expect 'define BAN' banana
expect 'define q' ''
expect 'define apple ' ''

set failed 0
for order in as-is sorted
    mkdir $dir/$order
    cd $dir/$order
    if test $order = sorted
        env LC_ALL=C sort -f -s $here/completion_dictionary.txt >dictionary.txt
    else
        cp $here/completion_dictionary.txt dictionary.txt
    end
    for line in (string match -v -- '#*' <$here/completion_cases.txt)
        set fields (string split -m 1 \t -- $line)
        set got (complete -C "define $fields[1]" | env LC_ALL=C sort | string join ' ')
        if test "$got" != "$fields[2]"
            printf 'completing "define %s" (%s): expected "%s", got "%s"\n' $fields[1] $order $fields[2] "$got"
            set failed 1
        end
    end
end
cd /
rm -rf $dir
test $failed -eq 0; or exit 1
echo "fish completion works"
