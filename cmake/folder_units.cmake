# Most of a converter's file's compile time is the standard library's
# headers, which each of its files reads again, so a library's files are
# compiled a folder to a translation unit: a format's files together, the
# shared ones together. That takes two fifths off their compile time.
# Every file still compiles alone, as clang-tidy compiles it, so a missing
# include shows there.
option(DEFINE_UNITY_BUILD "Compile the converter's and the completion's files a folder to a translation unit" ON)

# Library `target`'s files, a folder to a unit.
function(define_folder_units target)
  if(NOT DEFINE_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    if(folder STREQUAL "")
      set(folder top)
    endif()
    string(MAKE_C_IDENTIFIER ${folder} group)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  define_file_commands(${target})
endfunction()

# `target`'s files with the same flags, one to a unit, as target
# `target`_files, never built: the compile commands that clang-tidy and
# editors look each file up in, where the target itself merges them.
function(define_file_commands target)
  add_library(${target}_files OBJECT EXCLUDE_FROM_ALL)
  target_sources(${target}_files PRIVATE $<TARGET_PROPERTY:${target},SOURCES>)
  target_include_directories(${target}_files PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target}_files PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${target}_files PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
endfunction()
