# mmk_ffmpeg_sonames(OUT lib…)
#   For each FFmpeg library name ("avcodec") found by
#   pkg_check_modules(FFMPEG …), the soname of the shared library it links
#   ("libavcodec.so.59"), read from the library's dynamic section. OUT receives
#   the list of compile definitions MMK_FFMPEG_SONAME_<LIB>="<soname>".
#   Configuration fails when a library or its soname cannot be found.

function(mmk_ffmpeg_sonames out)
  set(defs)
  foreach(lib ${ARGN})
    set(path)
    foreach(candidate ${FFMPEG_LINK_LIBRARIES})
      get_filename_component(base ${candidate} NAME)
      if(base MATCHES "^lib${lib}\\.so")
        set(path ${candidate})
        break()
      endif()
    endforeach()
    if(NOT path)
      find_library(MMK_FFMPEG_${lib}_PATH NAMES ${lib} HINTS ${FFMPEG_LIBRARY_DIRS})
      set(path ${MMK_FFMPEG_${lib}_PATH})
    endif()
    if(NOT path OR NOT EXISTS "${path}")
      message(FATAL_ERROR "FFmpeg: the shared library lib${lib} was not found (pkg-config gave: ${FFMPEG_LINK_LIBRARIES})")
    endif()

    set(soname)
    if(CMAKE_OBJDUMP)
      execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${path} OUTPUT_VARIABLE dump ERROR_QUIET RESULT_VARIABLE rc)
      if(rc EQUAL 0 AND dump MATCHES "SONAME[ \t]+([^ \t\r\n]+)")
        set(soname ${CMAKE_MATCH_1})
      endif()
    endif()
    if(NOT soname)
      # Without objdump: the name the development symlink points to, up to
      # the major version ("libavcodec.so.59.37.100" -> "libavcodec.so.59").
      file(REAL_PATH ${path} real)
      get_filename_component(realname ${real} NAME)
      if(realname MATCHES "^(lib${lib}\\.so\\.[0-9]+)")
        set(soname ${CMAKE_MATCH_1})
      endif()
    endif()
    if(NOT soname MATCHES "^lib${lib}\\.so\\.[0-9]+$")
      message(FATAL_ERROR "FFmpeg: cannot work out the soname of ${path} (got \"${soname}\"); "
                          "it is needed to load the library at run time")
    endif()
    string(TOUPPER ${lib} upper)
    list(APPEND defs "MMK_FFMPEG_SONAME_${upper}=\"${soname}\"")
    message(STATUS "FFmpeg: lib${lib} is loaded on first use as ${soname}")
  endforeach()
  set(${out} ${defs} PARENT_SCOPE)
endfunction()
