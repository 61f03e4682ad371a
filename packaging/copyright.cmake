# Writes the machine-readable Debian copyright file of the package from the
# licence texts themselves, so that none of them is kept twice.
#
#   cmake -DLICENSE=... -DWORDNET_LICENSE=... -DOUTPUT=... -P copyright.cmake

# A licence text as a field's continuation lines: each line indented by one
# space, an empty line as " .".
function(indent file result)
  file(STRINGS ${file} lines)
  set(text "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

indent(${LICENSE} expat)
indent(${WORDNET_LICENSE} wordnet)
file(
  WRITE ${OUTPUT}
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: define

Files: *
Copyright: 2026 The define developers
License: Expat

Files: usr/share/define/dictionary.txt
Copyright: 2006 Princeton University
License: WordNet
Comment: WordNet 3.0, converted to one entry a line.

License: Expat
${expat}
License: WordNet
${wordnet}")
