# fish completion for define: the headwords of ./dictionary.txt that begin
# with what has been typed, ASCII case ignored.

function __define_headwords
    test -r dictionary.txt; or return
    env LC_ALL=C awk -v prefix=(commandline -ct) '
        BEGIN { prefix = tolower(prefix); n = length(prefix) }
        tolower(substr($0, 1, n)) == prefix { sub(/ .*/, ""); sub(/\r$/, ""); if (!seen[$0]++) print }
    ' dictionary.txt
end

# define takes one word and no file names.
complete -c define -f
complete -c define -f -n 'test (count (commandline -opc)) -eq 1' -a '(__define_headwords)'
