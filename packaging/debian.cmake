# The Debian packages, one for each install component: define (component
# commands: the commands, their manuals, completion and documents) for the
# processor it is built for, and define-data (component data: the
# dictionary and its licence) for all of them. This file adds what they
# hold beyond the installation, and makes cpack build them the same way
# twice.

set(DEFINE_PACKAGE_MAINTAINER "The define developers <define@example.org>"
    CACHE STRING "Maintainer of the Debian packages, as \"Name <address>\"")
option(DEFINE_SAMPLE_PACKAGE "Package the sample dictionary, as a sample, when WordNet is not installed" OFF)

# cpack refuses to put the sample where all of WordNet is promised, and a
# sample package says what it holds in its version, description, changelog
# and copyright file.
set(define_package_version ${PROJECT_VERSION})
set(define_dictionary_text "all of WordNet 3.0")
if(DEFINE_SAMPLE_PACKAGE)
  set(define_package_version ${PROJECT_VERSION}~sample)
  set(define_dictionary_text "only the 2,360-line sample of WordNet 3.0")
endif()
set(define_data_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/define-data)

# A native package's changelog, shared by both packages, and a
# machine-readable copyright file for each, all made in the build tree.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
set(define_licenses
    -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DUNICODE_LICENSE=${PROJECT_SOURCE_DIR}/tools/casefold/LICENSE.Unicode
    -DWORDNET_LICENSE=${PROJECT_BINARY_DIR}/LICENSE.WordNet -DSAMPLE=${DEFINE_SAMPLE_PACKAGE})
foreach(component IN LISTS DEFINE_INSTALL_COMPONENTS)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/packaging/${component}/copyright
    COMMAND ${CMAKE_COMMAND} ${define_licenses} -DCOMPONENT=${component}
            -DOUTPUT=${PROJECT_BINARY_DIR}/packaging/${component}/copyright -P ${CMAKE_CURRENT_LIST_DIR}/copyright.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/copyright.cmake ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/tools/casefold/LICENSE.Unicode ${PROJECT_BINARY_DIR}/LICENSE.WordNet)
endforeach()
add_custom_target(
  package_documents ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                                ${PROJECT_BINARY_DIR}/packaging/commands/copyright ${PROJECT_BINARY_DIR}/packaging/data/copyright)
install(
  FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_BINARY_DIR}/packaging/commands/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT commands)
install(
  FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_BINARY_DIR}/packaging/data/copyright
  DESTINATION ${define_data_docdir}
  COMPONENT data)
# What lintian reports and why it does not apply, each with its reason.
install(
  FILES ${CMAKE_CURRENT_LIST_DIR}/define.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  RENAME define
  COMPONENT commands)
install(
  FILES ${CMAKE_CURRENT_LIST_DIR}/define-data.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  RENAME define-data
  COMPONENT data)

# Time stamps from the commit, unless the environment sets them, so that
# two builds of one commit give the same packages.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(CPACK_DEFINE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(
    COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE CPACK_DEFINE_SOURCE_DATE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_pre_build.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_post_build.cmake)
# What the cpack scripts check and use.
set(CPACK_DEFINE_SAMPLE_PACKAGE ${DEFINE_SAMPLE_PACKAGE})
set(CPACK_DEFINE_DICTIONARY ${PROJECT_BINARY_DIR}/dictionary.txt)
set(CPACK_DEFINE_SAMPLE_DICTIONARY ${PROJECT_SOURCE_DIR}/sample/dictionary.txt)
set(CPACK_DEFINE_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_DEFINE_AR ${CMAKE_AR})

set(CPACK_PACKAGE_NAME define)
set(CPACK_PACKAGE_VERSION ${define_package_version})
set(CPACK_PACKAGE_VENDOR "The define developers")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${DEFINE_INSTALL_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DEFINE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SOURCE define)

set(CPACK_DEBIAN_COMMANDS_PACKAGE_NAME define)
set(CPACK_DEBIAN_COMMANDS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_COMMANDS_PACKAGE_SHLIBDEPS ON)
# The command reads any dictionary.txt; WordNet is what almost everyone
# wants with it, but not what it needs to run.
set(CPACK_DEBIAN_COMMANDS_PACKAGE_RECOMMENDS "define-data (>= ${define_package_version})")
# Dictionaries in the dictd format that define-convert turns into a
# dictionary.txt.
set(CPACK_DEBIAN_COMMANDS_PACKAGE_SUGGESTS
    "bash-completion, dict-freedict-deu-eng, dict-freedict-fra-eng, dict-freedict-spa-eng, dict-gcide, dict-jargon, dict-foldoc"
)
# The first line is the summary; lines of at most 80 characters, as Debian
# wants them.
set(CPACK_DEBIAN_COMMANDS_DESCRIPTION
    "look a word up in a plain-text dictionary
define reads dictionary.txt in the current directory once and prints
every line whose headword is the given word, with case ignored as Unicode
13.0.0 simple case folding ignores it.

The package define-data has ${define_dictionary_text} as
/usr/share/define/dictionary.txt: run cd /usr/share/define && define apple,
or copy or link that file into a folder of your own.

define-convert turns the dictd databases that Debian ships (the FreeDict
dictionaries of 49 languages, GCIDE, the Jargon File, FOLDOC and more)
and WordNet into a dictionary.txt.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME define-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION text)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_DESCRIPTION
    "WordNet 3.0 as a dictionary for define
All of WordNet 3.0, about 207,000 entries of one line each, sorted, as
/usr/share/define/dictionary.txt: the file that define looks words up in.")
if(DEFINE_SAMPLE_PACKAGE)
  set(CPACK_DEBIAN_DATA_DESCRIPTION
      "sample dictionary for define, 2,360 lines of WordNet 3.0
This is not the whole dictionary: the package was built without WordNet
and holds only the 2,360-line sample cut from WordNet 3.0, as
/usr/share/define/dictionary.txt. Built with Debian's wordnet-base
installed, define-data holds all of WordNet's 207,000 entries.")
endif()

# The packages' copies of the commands are stripped; the build's keep
# their symbols.
set(CPACK_STRIP_FILES ON)
include(CPack)
