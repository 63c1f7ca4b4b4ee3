# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building the Windows program on Debian with MinGW-w64. The "-posix" compiler is named
# on purpose: the "-win32" one has no std::thread or std::mutex, and whichever of the two is
# installed last becomes the unsuffixed default.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers come from the MinGW sysroot and from the libraries we built for it
# (QIRVEL_WINDOWS_DEPS), never from the build machine; its programs are the build's tools.
set(QIRVEL_WINDOWS_DEPS "" CACHE PATH "Where the cross-built libcurl, SQLite and GoogleTest are installed")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QIRVEL_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${QIRVEL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that needs no DLL beside it but Windows' own: the GCC runtime, the C++ library and
# winpthread are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The tests run under wine's 64-bit loader (scripts/test-windows.sh prepares its prefix).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
