# Debian's hardening flags, as dpkg-buildflags gives them with every
# hardening feature on, for the Release build (the release preset and the
# package): stack protector, stack clash protection, control-flow
# protection, fortified libc calls, a read-only GOT bound at start-up, and
# a position-independent executable. Each is used only where the compiler
# and linker take it, so that builds for other processors lose only what
# they cannot have; the other build types (tests, sanitizers, fuzzers) keep
# their own flags.

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

option(DEFINE_HARDENING "Build the Release configuration with Debian's hardening flags" ON)

if(DEFINE_HARDENING)
  set(define_hardening_compile "")
  foreach(flag IN ITEMS -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "DEFINE_CXX_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      list(APPEND define_hardening_compile ${flag})
    endif()
  endforeach()
  # The fortified calls need the optimiser, which Release always runs.
  list(APPEND define_hardening_compile -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)

  set(define_hardening_link "")
  foreach(flag IN ITEMS -Wl,-z,relro -Wl,-z,now)
    string(MAKE_C_IDENTIFIER "DEFINE_LINKER_HAS${flag}" has_flag)
    check_linker_flag(CXX ${flag} ${has_flag})
    if(${has_flag})
      list(APPEND define_hardening_link ${flag})
    endif()
  endforeach()

  add_compile_options("$<$<CONFIG:Release>:${define_hardening_compile}>")
  add_link_options("$<$<CONFIG:Release>:${define_hardening_link}>")

  # Position-independent executables, as Debian's compilers make anyway,
  # with what the static libraries link into them compiled as -fPIE, not
  # -fPIC, which would keep the compiler from inlining across their
  # functions.
  check_pie_supported(LANGUAGES CXX)
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(not_shared "$<NOT:$<IN_LIST:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY;MODULE_LIBRARY>>")
    set(executable "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
    add_compile_options("$<$<AND:$<CONFIG:Release>,${not_shared}>:${CMAKE_CXX_COMPILE_OPTIONS_PIE}>")
    add_link_options("$<$<AND:$<CONFIG:Release>,${executable}>:${CMAKE_CXX_LINK_OPTIONS_PIE}>")
  endif()
endif()
