// SPDX-License-Identifier: GPL-3.0-or-later
// The window thread's wait for work on a worker thread: painting goes on, input is held off.
#include "platform/qt/window_thread_wait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <thread>

namespace qirvel {

namespace {

constexpr char kClosesAfterOperation[] = "qirvelClosesAfterOperation";

// Input that would start something: a press, a key, a wheel turn, a menu, a drop. Releases and
// moves go through, so that a press made before the wait ends as it began.
bool startsSomething(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return true;
        default: return false;
    }
}

// Installed on the application for as long as the window thread waits.
class InputBarrier : public QObject {
public:
    InputBarrier() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBarrier() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (startsSomething(event->type())) return true;
        // The window system's close reaches the window handle first and the widget next; the
        // widget is where a close is refused, by ignoring the event.
        if (event->type() == QEvent::Close && event->spontaneous() && target->isWidgetType() &&
            !target->property(kClosesAfterOperation).toBool()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

class BusyCursor {
public:
    BusyCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() {
        if (shown_) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_;  // a cursor needs a window system; a program without one waits all the same
};

}  // namespace

bool onWindowThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void waitOffWindowThread(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    {
        const InputBarrier barrier;
        const BusyCursor cursor;
        if (!done) loop.exec();
    }
    worker.join();
}

void letCloseWhileWaiting(QWidget* window) { window->setProperty(kClosesAfterOperation, true); }

}  // namespace qirvel
