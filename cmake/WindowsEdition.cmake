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
  SOURCES src/adapters/win32/console_toolkit.cpp src/adapters/win32/ras_phone_book.cpp
          src/adapters/win32/win32_connections_folder.cpp src/adapters/win32/win32_process_starter.cpp
          src/adapters/win32/windows_start.cpp
  SEES platform adapters/win32
  LINKS qirvel_platform rasapi32 user32)

# The composition root sees every layer and adapter.
add_executable(qirvel src/app/main_windows.cpp)
target_link_libraries(qirvel PRIVATE qirvel_app qirvel_curl qirvel_win32 qirvel_compiler_settings)
qirvel_layer_view(qirvel app recorder history modem dialup base platform adapters/curl adapters/win32)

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
