// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the Windows tests: GoogleTest's, with output in binary mode, so that ctest reads
// the test list with plain LF line ends instead of the CR LF of a text-mode stream.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
