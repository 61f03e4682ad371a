# Read by cpack when it builds the package: the archives take their time
# stamps from SOURCE_DATE_EPOCH, which the configure step took from the
# commit when the environment did not set it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT CPACK_DEFINE_SOURCE_DATE_EPOCH STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_DEFINE_SOURCE_DATE_EPOCH})
endif()
