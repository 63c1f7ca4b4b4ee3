// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the window tests whose input comes through the window system: one private
// virtual X server and one QApplication on it for all cases.
#include <QApplication>

#include <gtest/gtest.h>

#include "x_display.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases, as the test discovery does, needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // Never the display of whoever runs the tests: what the cases type goes to their windows only.
    const qirvel::testing::XvfbDisplay display;
    qputenv("DISPLAY", QByteArray::fromStdString(display.name()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
