# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows edition, cross-built with MinGW-w64 (scripts/build-windows.sh): the core above
# with the Windows adapters, qirvel.exe, and the tests that run under wine.

# Windows 7 is the oldest system the program is written for; nothing newer is called by chance.
set(qirvel_windows_definitions WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
target_compile_definitions(qirvel_compiler_settings INTERFACE ${qirvel_windows_definitions})
target_compile_definitions(qirvel_test_settings INTERFACE ${qirvel_windows_definitions})

# What the Windows forms of the core's files call: permissions, known folders, the address parser.
target_link_libraries(qirvel_platform PUBLIC advapi32)
target_link_libraries(qirvel_base PUBLIC shell32 ole32 ws2_32)

qirvel_layer(qirvel_win32
  SOURCES src/adapters/win32/console_stop.cpp src/adapters/win32/console_toolkit.cpp src/adapters/win32/ras_phone_book.cpp
          src/adapters/win32/win32_connections_folder.cpp src/adapters/win32/win32_process_starter.cpp
          src/adapters/win32/windows_start.cpp
  SEES platform adapters/win32
  LINKS qirvel_platform rasapi32 user32)

# ---- the resources: icons from the SVG artwork, version, manifest ------------------------------

enable_language(RC)
find_program(QIRVEL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(QIRVEL_ICOTOOL icotool REQUIRED)
set(qirvel_resource_dir "${CMAKE_BINARY_DIR}/resources")
file(MAKE_DIRECTORY "${qirvel_resource_dir}")
# Sizes enough for the pictures' 28 pixels at twice the design's DPI; the system scales between.
set(qirvel_icon_sizes 16 20 24 28 32 40 48 56 64)
set(qirvel_pictures arrow_down clock door double_arrow eye gear globe_cable history house power relogin save
                    signal tools wireless)
set(qirvel_icons)
foreach(picture IN LISTS qirvel_pictures)
  set(svg "${PROJECT_SOURCE_DIR}/src/gui/qt/resources/${picture}.svg")
  set(pngs)
  set(commands)
  foreach(size IN LISTS qirvel_icon_sizes)
    set(png "${qirvel_resource_dir}/${picture}/${size}.png")
    # The larger pictures stay PNG inside the icon, a fraction of a bitmap's size.
    if(size GREATER 32)
      list(APPEND pngs -r)
    endif()
    list(APPEND pngs "${png}")
    list(APPEND commands COMMAND "${QIRVEL_RSVG_CONVERT}" --keep-aspect-ratio -w ${size} -h ${size} -o "${png}" "${svg}")
  endforeach()
  add_custom_command(OUTPUT "${qirvel_resource_dir}/${picture}.ico"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${qirvel_resource_dir}/${picture}"
    ${commands}
    COMMAND "${QIRVEL_ICOTOOL}" -c -o "${qirvel_resource_dir}/${picture}.ico" ${pngs}
    DEPENDS "${svg}" VERBATIM)
  list(APPEND qirvel_icons "${qirvel_resource_dir}/${picture}.ico")
endforeach()
# The main window's logo fills its button: the artwork's own size at the design's DPI, and at
# 125, 150 and 200 per cent.
set(logo_pngs)
set(logo_commands)
foreach(size 103x59 129x74 155x89 206x118)
  string(REPLACE "x" ";" sides "${size}")
  list(GET sides 0 logo_width)
  list(GET sides 1 logo_height)
  set(png "${qirvel_resource_dir}/zte_logo/${size}.png")
  list(APPEND logo_pngs -r "${png}")
  list(APPEND logo_commands COMMAND "${QIRVEL_RSVG_CONVERT}" -w ${logo_width} -h ${logo_height} -o "${png}"
       "${PROJECT_SOURCE_DIR}/src/gui/qt/resources/zte_logo.svg")
endforeach()
add_custom_command(OUTPUT "${qirvel_resource_dir}/zte_logo.ico"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${qirvel_resource_dir}/zte_logo"
  ${logo_commands}
  COMMAND "${QIRVEL_ICOTOOL}" -c -o "${qirvel_resource_dir}/zte_logo.ico" ${logo_pngs}
  DEPENDS "${PROJECT_SOURCE_DIR}/src/gui/qt/resources/zte_logo.svg" VERBATIM)
list(APPEND qirvel_icons "${qirvel_resource_dir}/zte_logo.ico")
# The program's icon from the sizes the desktop icons were rendered in; the largest stays PNG.
set(program_pngs)
foreach(size 16 32 48 64 128)
  list(APPEND program_pngs "${PROJECT_SOURCE_DIR}/dist/icons/${size}x${size}/qirvel.png")
endforeach()
add_custom_command(OUTPUT "${qirvel_resource_dir}/qirvel.ico"
  COMMAND "${QIRVEL_ICOTOOL}" -c -o "${qirvel_resource_dir}/qirvel.ico" ${program_pngs}
          -r "${PROJECT_SOURCE_DIR}/dist/icons/256x256/qirvel.png"
  DEPENDS ${program_pngs} "${PROJECT_SOURCE_DIR}/dist/icons/256x256/qirvel.png" VERBATIM)
list(APPEND qirvel_icons "${qirvel_resource_dir}/qirvel.ico")
set(QIRVEL_FILE_VERSION "${PROJECT_VERSION}.0")
configure_file(dist/windows/qirvel.manifest "${qirvel_resource_dir}/qirvel.manifest" @ONLY)
add_custom_target(qirvel_icons DEPENDS ${qirvel_icons})

# The resource file as an object library: the program and the window tests link the same.
add_library(qirvel_resources OBJECT dist/windows/qirvel.rc)
add_dependencies(qirvel_resources qirvel_icons)
target_include_directories(qirvel_resources PRIVATE "${qirvel_resource_dir}")
target_compile_definitions(qirvel_resources PRIVATE QIRVEL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
                           QIRVEL_VERSION_MINOR=${PROJECT_VERSION_MINOR} QIRVEL_VERSION_PATCH=${PROJECT_VERSION_PATCH})
set_source_files_properties(dist/windows/qirvel.rc PROPERTIES
  OBJECT_DEPENDS "${qirvel_icons};${qirvel_resource_dir}/qirvel.manifest")

# ---- the windows -----------------------------------------------------------------------------

qirvel_layer(qirvel_gui_win32
  SOURCES src/gui/win32/expert_settings_dialog.cpp src/gui/win32/form_window.cpp
          src/gui/win32/guarded_operation.cpp src/gui/win32/interface_dialog.cpp
          src/gui/win32/model_selection_window.cpp src/gui/win32/win32_toolkit.cpp
          src/gui/win32/window_thread_wait.cpp
          src/gui/win32/main_window.cpp src/gui/win32/progress_window.cpp src/gui/win32/diagnostics_window.cpp
          src/gui/win32/tray_icon.cpp
          src/gui/win32/line_history.cpp src/gui/win32/history_window.cpp src/gui/win32/history_graph.cpp
          src/gui/win32/history_picture.cpp
  SEES gui/win32 forms app recorder history modem dialup base platform adapters/background
  LINKS qirvel_app qirvel_forms qirvel_background comctl32 user32 gdi32 gdiplus comdlg32 ole32 shell32 uuid)
# The wide forms of the system's names (IDC_ARROW and the like) for the wide functions.
target_compile_definitions(qirvel_gui_win32 PRIVATE UNICODE _UNICODE)

# The composition root sees every layer and adapter.
add_executable(qirvel WIN32 src/app/main_windows.cpp src/app/headless_monitor.cpp $<TARGET_OBJECTS:qirvel_resources>)
target_link_libraries(qirvel PRIVATE qirvel_gui_win32 qirvel_curl qirvel_win32 qirvel_sqlite qirvel_compiler_settings)
qirvel_layer_view(qirvel gui/win32 forms app recorder history modem dialup base platform adapters/background
                  adapters/curl adapters/win32 adapters/sqlite)

# The installer's version and file name, for makensis in scripts/build-windows.sh.
set(QIRVEL_SETUP_NAME "qirvel-${PROJECT_VERSION}-setup.exe")
configure_file(dist/windows/version.nsh.in "${CMAKE_BINARY_DIR}/installer/version.nsh" @ONLY)

# The yardstick of the start-up figure (scripts/bench-windows.sh): one window shown, then the end.
add_executable(minimal_window WIN32 bench/minimal_window_win32.cpp)
target_link_libraries(minimal_window PRIVATE user32)

if(BUILD_TESTING)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
