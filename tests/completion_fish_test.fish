#!/usr/bin/env fish
# Asks fish's own completion engine for what `define WORD<TAB>` offers, with
# the completion that the build in $argv[1] installs; then, under the C
# locale and C.UTF-8, for each prefix of completion_cases.txt: on
# ./dictionary.txt as it is and sorted as `sort -f` sorts it, and in a
# folder without one, on the installed dictionary; then, that removed too,
# nothing is offered.
set build (realpath $argv[1])
set here (dirname (realpath (status filename)))
set dir (mktemp -d)
bash $here/stage_install.sh $build $dir/prefix; or exit 1
set installed $dir/prefix/share/define/dictionary.txt
cd $dir
source $dir/prefix/share/fish/vendor_completions.d/define.fish
printf '%s\n' 'Apple a company' 'apple a fruit' 'applesauce a food' 'banana b' 'Zebra z' 'München m' 'θάλασσα t' >dictionary.txt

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

# Typed text with a capital in it: fish shows the words that keep it as it
# is, where there are any, and not those that would change its case; of
# the words that the helper offers, those are all that TAB shows.
function fish_offers --argument-names prefix
    set -l words $argv[2..]
    if test (string lower -- $prefix) = $prefix
        string join ' ' -- $words
        return
    end
    set -l kept
    for word in $words
        test (string sub -l (string length -- $prefix) -- $word) = $prefix; and set -a kept $word
    end
    set -q kept[1]; and set words $kept
    string join ' ' -- $words
end

mkdir $dir/as-is $dir/sorted $dir/installed
cp $here/completion_dictionary.txt $dir/as-is/dictionary.txt
env LC_ALL=C sort -f -s $here/completion_dictionary.txt >$dir/sorted/dictionary.txt
set failed 0
for locale in C C.UTF-8
    set -gx LC_ALL $locale
    cd $dir
    expect 'define MÜNCH' München
    expect 'define ΘΆΛ' θάλασσα
    cp $here/completion_dictionary.txt $installed
    for place in as-is sorted installed gone
        test $place = gone; and rm $installed
        cd $dir/(string replace gone installed $place)
        for line in (string match -v -- '#*' <$here/completion_cases.txt)
            set fields (string split -m 1 \t -- $line)
            set want (fish_offers $fields[1] (string split ' ' -- $fields[2]))
            test $place = gone; and set want ''
            set got (complete -C "define $fields[1]" | env LC_ALL=C sort | string join ' ')
            if test "$got" != "$want"
                printf 'completing "define %s" (%s, %s): expected "%s", got "%s"\n' $fields[1] $place $locale $want "$got"
                set failed 1
            end
        end
    end
end
cd /
rm -rf $dir
test $failed -eq 0; or exit 1
echo "fish completion works"
