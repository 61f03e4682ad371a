# Writes the machine-readable Debian copyright file of one package from the
# licence texts themselves, so that none of them is kept twice: for the
# component commands (the package define) the code and the Unicode data
# compiled into it, for the component data (define-data) the dictionary.
#
#   cmake -DCOMPONENT=commands|data -DLICENSE=... -DUNICODE_LICENSE=...
#         -DWORDNET_LICENSE=... -DSAMPLE=ON|OFF -DOUTPUT=... -P copyright.cmake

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
set(header
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: define

Files: *
Copyright: 2026 The define developers
License: Expat
")

if(COMPONENT STREQUAL "commands")
  indent(${UNICODE_LICENSE} unicode)
  file(
    WRITE ${OUTPUT}
    "${header}
Files: src/case_data.hpp
Copyright: 1991-2020 Unicode, Inc.
License: Unicode-Data-Files
Comment: The simple case folding of Unicode 13.0.0, made by
 tools/casefold/generate.mjs from CaseFolding.txt and compiled into
 usr/bin/define. The licence is quoted as Debian's unicode-data quotes it.

License: Expat
${expat}
License: Unicode-Data-Files
${unicode}")
elseif(COMPONENT STREQUAL "data")
  indent(${WORDNET_LICENSE} wordnet)
  set(what "WordNet 3.0, converted to one entry a line.")
  if(SAMPLE)
    set(what "2,360 lines of WordNet 3.0, one entry a line: the sample in sample/,\n not the whole dictionary.")
  endif()
  file(
    WRITE ${OUTPUT}
    "${header}
Files: usr/share/define/dictionary.txt
Copyright: 2006 Princeton University
License: WordNet
Comment: ${what}

License: Expat
${expat}
License: WordNet
${wordnet}")
else()
  message(FATAL_ERROR "copyright.cmake: COMPONENT is commands or data, not \"${COMPONENT}\"")
endif()
