# Run by cpack on each package it made, before it copies them out. cpack
# gives the three members of a .deb the modes of its temporary files, so
# under umask 077 they would be rw-------: binutils' ar packs them again in
# deterministic mode (rw-r--r--, owner and time stamp 0), the same bytes
# whatever the umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(members "${package}.members")
  file(REMOVE_RECURSE ${members})
  file(MAKE_DIRECTORY ${members})
  execute_process(COMMAND ${CPACK_DEFINE_AR} x ${package} WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${package})
  execute_process(COMMAND ${CPACK_DEFINE_AR} rcD ${package} debian-binary control.tar.gz data.tar.gz
                  WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${members})
endforeach()
