# mmk_ffmpeg_sonames(OUT lib…)
#   For each FFmpeg library name ("avcodec") found by
#   pkg_check_modules(FFMPEG …), the soname of the shared library it links
#   ("libavcodec.so.59"), read from the library's dynamic section. OUT receives
#   the list of compile definitions MMK_FFMPEG_SONAME_<LIB>="<soname>".
#   Configuration fails when a library or its soname cannot be found.
include(${CMAKE_CURRENT_LIST_DIR}/LoadedSoname.cmake)

function(mmk_ffmpeg_sonames out)
  set(defs)
  foreach(lib ${ARGN})
    mmk_loaded_soname(soname ${lib} FFMPEG)
    string(TOUPPER ${lib} upper)
    list(APPEND defs "MMK_FFMPEG_SONAME_${upper}=\"${soname}\"")
  endforeach()
  set(${out} ${defs} PARENT_SCOPE)
endfunction()
