# Run by cpack on the staged files before it packs them.

# The folders that cpack made itself, the prefix among them, have the mode
# that the umask leaves; in the packages each is rwxr-xr-x, as dpkg wants.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_DIRECTORY ${path} AND NOT IS_SYMLINK ${path})
    file(CHMOD ${path} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                             WORLD_EXECUTE)
  endif()
endforeach()

# The compiler's .comment section, which only names the compiler, comes
# out of every program, as Debian's strip step takes it out.
foreach(path IN LISTS staged)
  if(IS_DIRECTORY ${path} OR IS_SYMLINK ${path})
    continue()
  endif()
  file(READ ${path} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CPACK_DEFINE_OBJCOPY} --remove-section=.comment ${path} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
