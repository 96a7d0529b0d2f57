# The sanitizer builds: -DMMK_SANITIZE=address (AddressSanitizer), undefined
# (UndefinedBehaviorSanitizer) or address,undefined (both; ON means both as
# well). Every target compiles and links with them, the test programs and
# the test driver included, so that a test's child processes are checked too.
#
# An address build writes no leak report at exit: Qt, fontconfig and the
# loaded libraries keep memory to the end on purpose, and a leak report
# would fail every process that ends normally. ASAN_OPTIONS in the
# environment adds to or overrides these defaults (detect_leaks=1 for a leak
# hunt, log_path=DIR/asan for a report file per process).

set(MMK_SANITIZE "" CACHE STRING
  "Sanitizers to build with: address, undefined or address,undefined (ON: both); empty for none")

function(mmk_sanitizers out)
  set(spec "${MMK_SANITIZE}")
  string(TOLOWER "${spec}" spec)
  if(spec STREQUAL "" OR spec MATCHES "^(off|no|false|0)$")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  if(spec MATCHES "^(on|yes|true|1)$")
    set(spec "address,undefined")
  endif()
  string(REPLACE ";" "," spec "${spec}")
  string(REPLACE "," ";" names "${spec}")
  foreach(name ${names})
    if(NOT name MATCHES "^(address|undefined)$")
      message(FATAL_ERROR "MMK_SANITIZE: unknown sanitizer \"${name}\" (address, undefined)")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(JOIN names "," spec)
  set(${out} "${spec}" PARENT_SCOPE)
endfunction()

mmk_sanitizers(MMK_SANITIZERS)
if(MMK_SANITIZERS)
  message(STATUS "Sanitizers: ${MMK_SANITIZERS}")
  add_compile_options(-fsanitize=${MMK_SANITIZERS} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MMK_SANITIZERS})
endif()

# mmk_sanitizer_defaults()
#   Gives every program of the build (called once all targets are declared)
#   the sanitizers' default options.
function(mmk_sanitizer_defaults)
  if(NOT MMK_SANITIZERS)
    return()
  endif()
  set(defaults ${CMAKE_SOURCE_DIR}/cmake/sanitizer-defaults.cpp)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE ${defaults})
        # The file reads no header: the target's precompiled one is not made
        # for it.
        set_source_files_properties(${defaults} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endwhile()
endfunction()
