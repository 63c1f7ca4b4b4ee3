// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for nm-connection-editor on a test's X server: one window with the real editor's
// Russian title, its arguments and process id written down for the test to read.
//
// QIRVEL_EDITOR_LOG      file that gets the process id, then one argument a line
// QIRVEL_EDITOR_LATE_MS  how long the window takes to show (default at once)
// QIRVEL_EDITOR_HANDS_OVER=1  end at once without a window, as the real editor does when
//                        one of it is already running and takes the request over
#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

// What Debian's network-manager-gnome calls its window of connections in Russian.
constexpr char kRussianTitle[] = "Сетевые соединения";
// Ends a stand-in that a test left behind.
constexpr int kLifetimeMs = 60000;

void writeLog(const QByteArray& path, int argc, char** argv) {
    QSaveFile log(QString::fromLocal8Bit(path));
    if (!log.open(QIODevice::WriteOnly)) return;
    log.write(QByteArray::number(::getpid()) + '\n');
    for (int i = 1; i < argc; ++i) log.write(QByteArray(argv[i]) + '\n');
    log.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (const QByteArray log = qgetenv("QIRVEL_EDITOR_LOG"); !log.isEmpty()) writeLog(log, argc, argv);
    if (qgetenv("QIRVEL_EDITOR_HANDS_OVER") == "1") return 0;
    // The tests' own windows are offscreen; this one is for the X server the test started.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Nothing here needs a session bus; asked for one, the toolkit would start one of its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(kRussianTitle));
    window.resize(480, 320);
    QTimer::singleShot(qEnvironmentVariableIntValue("QIRVEL_EDITOR_LATE_MS"), &window, &QWidget::show);
    QTimer::singleShot(kLifetimeMs, &application, &QApplication::quit);
    return QApplication::exec();
}
