// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: the least a Qt Widgets program does to show one window and end.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("minimal");
    window.resize(400, 300);
    window.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return QApplication::exec();
}
