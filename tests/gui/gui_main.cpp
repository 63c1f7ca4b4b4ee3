// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the window tests: one QApplication for all cases.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Offscreen, unless a run under a real X server asks for it (the documentation's screenshots).
    const QByteArray platform = qgetenv("QIRVEL_GUI_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
