# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of the program, each a target that sees only its own folder and the folders of
# the layers it stands on: an #include of a higher layer does not compile.
#
# A target's view is a folder in the build tree holding links to the source folders it may
# include from. "platform" stands for the interface headers of src/platform alone; an adapter
# adds its own folder under src/adapters, e.g. "adapters/curl".

function(qirvel_layer_view target)
  set(view "${CMAKE_BINARY_DIR}/layers/${target}")
  file(REMOVE_RECURSE "${view}")
  file(MAKE_DIRECTORY "${view}/platform")
  foreach(folder IN LISTS ARGN)
    if(folder STREQUAL "platform")
      file(GLOB interfaces CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/platform/*.h")
      foreach(header IN LISTS interfaces)
        get_filename_component(name "${header}" NAME)
        file(CREATE_LINK "${header}" "${view}/platform/${name}" SYMBOLIC)
      endforeach()
    else()
      get_filename_component(parent "${view}/${folder}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${view}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC "${view}")
endfunction()

# Where a source differs by platform, "name.cpp" is the POSIX form and "name_windows.cpp" beside
# it the Windows one; the lists name the POSIX form and the Windows build takes the other.
function(qirvel_platform_forms out)
  set(sources)
  foreach(source IN LISTS ARGN)
    string(REGEX REPLACE "\\.cpp$" "_windows.cpp" windows_form "${source}")
    if(WIN32 AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${windows_form}")
      list(APPEND sources "${windows_form}")
    else()
      list(APPEND sources "${source}")
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# qirvel_layer(NAME SOURCES ... SEES folder... LINKS target...)
function(qirvel_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;SEES;LINKS" ${ARGN})
  qirvel_platform_forms(LAYER_SOURCES ${LAYER_SOURCES})
  add_library(${name} STATIC ${LAYER_SOURCES})
  target_link_libraries(${name} PUBLIC ${LAYER_LINKS} PRIVATE qirvel_compiler_settings)
  qirvel_layer_view(${name} ${LAYER_SEES})
endfunction()
