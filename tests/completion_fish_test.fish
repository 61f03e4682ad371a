#!/usr/bin/env fish
# Asks fish's own completion engine for what `define WORD<TAB>` offers.
set completion (realpath $argv[1])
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
cd /
rm -rf $dir
echo "fish completion works"
