# How everything is installed, whatever the umask of whoever installs or
# packages it. A rule that names no permissions gives rw-r--r-- to data and
# rwxr-xr-x to programs. Folders are made rwxr-xr-x less the umask, so a
# umask that lets the group write changes nothing, and a last rule (below)
# opens again what a private umask closed.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

# Each rule names its component: commands (the package define) or data
# (define-data). One that forgets goes with the commands rather than into
# no package at all.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME commands)

set(DEFINE_INSTALL_COMPONENTS commands data)

# Under umask 077 the folders of an installation would be rwx------. A last
# rule for each component, after every other, opens to all the folders that
# hold what was installed: every one below DESTDIR when there is one, else
# those below the prefix.
function(define_open_installed_folders)
  foreach(component IN LISTS DEFINE_INSTALL_COMPONENTS)
    install(
      CODE [[
        # The manifest names the files without DESTDIR.
        set(top "${CMAKE_INSTALL_PREFIX}")
        if(NOT "$ENV{DESTDIR}" STREQUAL "")
          set(top /)
        endif()
        set(folders "")
        foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
          cmake_path(GET file PARENT_PATH folder)
          cmake_path(IS_PREFIX top "${folder}" NORMALIZE below)
          while(below AND NOT folder STREQUAL top AND NOT folder STREQUAL "/")
            list(APPEND folders "$ENV{DESTDIR}${folder}")
            cmake_path(GET folder PARENT_PATH folder)
            cmake_path(IS_PREFIX top "${folder}" NORMALIZE below)
          endwhile()
        endforeach()
        list(REMOVE_DUPLICATES folders)
        if(folders)
          execute_process(COMMAND chmod go+rx ${folders} COMMAND_ERROR_IS_FATAL ANY)
        endif()
      ]]
      COMPONENT ${component})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL define_open_installed_folders)
