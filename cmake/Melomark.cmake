# Shared build helpers.
#
# mmk_subsystem(NAME DEPENDS <targets…>)
#   Builds every .cpp directly in the calling folder into the static library
#   mmk_<NAME> (headless, Qt Core only) and every .cpp under its ui/ folder into
#   mmk_<NAME>_ui (windows and dialogs, Qt Widgets). A part without sources is
#   not created. DEPENDS lists libraries the headless part links publicly;
#   UI_DEPENDS the extra ones of the window part.

function(mmk_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS" ${ARGN})
  file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(core_sources)
    add_library(mmk_${name} STATIC ${core_sources})
    target_include_directories(mmk_${name} PUBLIC ${CMAKE_SOURCE_DIR}/source)
    target_link_libraries(mmk_${name} PUBLIC Qt6::Core ${ARG_DEPENDS})
    # One precompiled header serves every headless library and one every
    # window library (those of core, made first): their headers are the
    # same, and making them again for each library took minutes of a build.
    if(TARGET mmk_core AND NOT name STREQUAL "core")
      target_precompile_headers(mmk_${name} REUSE_FROM mmk_core)
    else()
      target_precompile_headers(mmk_${name} PRIVATE <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash> <QtCore/QFileInfo> <QtCore/QDir> <vector> <string> <memory> <functional>)
    endif()
    set_property(GLOBAL APPEND PROPERTY MMK_LIBRARIES mmk_${name})
  endif()
  if(ui_sources)
    add_library(mmk_${name}_ui STATIC ${ui_sources})
    target_include_directories(mmk_${name}_ui PUBLIC ${CMAKE_SOURCE_DIR}/source)
    if(core_sources)
      target_link_libraries(mmk_${name}_ui PUBLIC mmk_${name})
    endif()
    target_link_libraries(mmk_${name}_ui PUBLIC Qt6::Widgets ${ARG_DEPENDS} ${ARG_UI_DEPENDS})
    if(TARGET mmk_core_ui AND NOT name STREQUAL "core")
      target_precompile_headers(mmk_${name}_ui REUSE_FROM mmk_core_ui)
    else()
      target_precompile_headers(mmk_${name}_ui PRIVATE <QtWidgets/QtWidgets>)
    endif()
    set_property(GLOBAL APPEND PROPERTY MMK_UI_LIBRARIES mmk_${name}_ui)
  endif()
endfunction()

# All headless libraries of the source folders, and all window libraries,
# declared so far.
function(mmk_all_libraries out)
  get_property(libs GLOBAL PROPERTY MMK_LIBRARIES)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
function(mmk_all_ui_libraries out)
  get_property(libs GLOBAL PROPERTY MMK_UI_LIBRARIES)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
