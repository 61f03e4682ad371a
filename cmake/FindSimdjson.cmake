# simdjson for the architecture being built. Debian's libsimdjson-dev is
# installed for one architecture only, but its one header, simdjson.h, is
# the same file for every architecture (it chooses its kernels by the
# compiler's macros); the shared library of another architecture comes
# from its libsimdjson14 package, without the development link, so the
# library is also looked for by its full name in that architecture's
# multiarch folder.
#
# Gives Simdjson_FOUND and the imported target Simdjson::Simdjson.
find_path(Simdjson_INCLUDE_DIR simdjson.h)
find_library(
  Simdjson_LIBRARY
  NAMES simdjson libsimdjson.so.14
  NAMES_PER_DIR
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Simdjson REQUIRED_VARS Simdjson_LIBRARY Simdjson_INCLUDE_DIR)
if(Simdjson_FOUND AND NOT TARGET Simdjson::Simdjson)
  add_library(Simdjson::Simdjson SHARED IMPORTED)
  # As Debian's own package configuration builds its users: the header's
  # classes then have the layout the library was built with.
  set_target_properties(
    Simdjson::Simdjson PROPERTIES IMPORTED_LOCATION "${Simdjson_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES
                                                                        "${Simdjson_INCLUDE_DIR}"
                                  INTERFACE_COMPILE_DEFINITIONS SIMDJSON_THREADS_ENABLED=1)
endif()
mark_as_advanced(Simdjson_INCLUDE_DIR Simdjson_LIBRARY)
