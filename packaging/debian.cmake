# The Debian package: what it holds beyond the installation, and how cpack
# builds it the same way twice.

set(DEFINE_PACKAGE_MAINTAINER "The define developers <define@example.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")

# A native package's changelog and its machine-readable copyright file,
# both made in the build tree.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/copyright
  COMMAND ${CMAKE_COMMAND} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DWORDNET_LICENSE=${PROJECT_BINARY_DIR}/LICENSE.WordNet
          -DOUTPUT=${PROJECT_BINARY_DIR}/packaging/copyright -P ${CMAKE_CURRENT_LIST_DIR}/copyright.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/copyright.cmake ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.WordNet)
add_custom_target(package_documents ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                                                ${PROJECT_BINARY_DIR}/packaging/copyright)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_BINARY_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Time stamps from the commit, unless the environment sets them, so that
# two builds of one commit give the same package.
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

set(CPACK_PACKAGE_NAME define)
set(CPACK_PACKAGE_VENDOR "The define developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look a word up in a plain-text dictionary")
# Lines of at most 80 characters, as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "define reads dictionary.txt in the current directory once and prints
every line whose headword is the given word, with case ignored as Unicode
13.0.0 simple case folding ignores it.

All of WordNet 3.0 comes with it, as /usr/share/define/dictionary.txt:
run cd /usr/share/define && define apple, or copy or link that file into
a folder of your own.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DEFINE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
# The package's copy of the command is stripped; the build's keeps its
# symbols.
set(CPACK_STRIP_FILES ON)
include(CPack)
