# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings and Qt definitions that every target of ours is built with, in one INTERFACE target.
# QIRVEL_WERROR turns the warnings into errors (CI builds that way).
option(QIRVEL_WERROR "Treat compiler warnings as errors" OFF)

add_library(qirvel_compiler_settings INTERFACE)
target_compile_options(qirvel_compiler_settings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor
  $<$<BOOL:${QIRVEL_WERROR}>:-Werror>)
target_compile_definitions(qirvel_compiler_settings INTERFACE
  QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

if(QIRVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Tests are held to the same warnings but two: GoogleTest's own macros shadow names, and test
# expectations compare Qt strings with plain literals.
add_library(qirvel_test_settings INTERFACE)
target_compile_options(qirvel_test_settings INTERFACE
  -Wall -Wextra -Wconversion -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor
  $<$<BOOL:${QIRVEL_WERROR}>:-Werror>)
target_compile_definitions(qirvel_test_settings INTERFACE QT_NO_KEYWORDS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
