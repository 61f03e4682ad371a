# Read by cpack when it builds the packages.

# The archives take their time stamps from SOURCE_DATE_EPOCH, which the
# configure step took from the commit when the environment did not set it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT CPACK_DEFINE_SOURCE_DATE_EPOCH STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_DEFINE_SOURCE_DATE_EPOCH})
endif()

# Each package's description begins with its own summary, which the
# project's one would push down.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)

# The sample goes into a package only when it was asked for, since only
# then do the packages say that they hold it.
function(define_is_sample result)
  set(${result} FALSE PARENT_SCOPE)
  file(SIZE ${CPACK_DEFINE_DICTIONARY} dictionary_size)
  file(SIZE ${CPACK_DEFINE_SAMPLE_DICTIONARY} sample_size)
  if(NOT dictionary_size EQUAL sample_size)
    return()
  endif()
  file(SHA256 ${CPACK_DEFINE_DICTIONARY} dictionary_hash)
  file(SHA256 ${CPACK_DEFINE_SAMPLE_DICTIONARY} sample_hash)
  if(dictionary_hash STREQUAL sample_hash)
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()
define_is_sample(is_sample)
if(is_sample AND NOT CPACK_DEFINE_SAMPLE_PACKAGE)
  message(FATAL_ERROR "The dictionary is the 2,360-line sample, not WordNet: install Debian's wordnet-base "
                      "and build again, or configure with -DDEFINE_SAMPLE_PACKAGE=ON to package the sample as one.")
endif()
if(NOT is_sample AND CPACK_DEFINE_SAMPLE_PACKAGE)
  message(FATAL_ERROR "DEFINE_SAMPLE_PACKAGE is ON, but the dictionary is not the sample: "
                      "configure with -DDEFINE_SAMPLE_PACKAGE=OFF.")
endif()
