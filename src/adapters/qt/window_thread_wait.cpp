// SPDX-License-Identifier: GPL-3.0-or-later
// The window thread's wait for work on a worker thread: painting goes on, input is held or taken.
#include "adapters/qt/window_thread_wait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <optional>
#include <thread>

namespace qirvel {

namespace {

constexpr char kClosesAfterOperation[] = "qirvelClosesAfterOperation";

// The window system's request to close a window is no input that waits in its queue: it comes
// through at once, and a window that cannot end the operation under it refuses it.
class CloseBarrier : public QObject {
public:
    CloseBarrier() { QCoreApplication::instance()->installEventFilter(this); }
    ~CloseBarrier() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        // The close reaches the window handle first and the widget next; the widget is where a
        // close is refused, by ignoring the event.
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

void waitOffWindowThread(const std::function<void()>& work, WhileWaiting input) {
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    {
        std::optional<CloseBarrier> barrier;
        std::optional<BusyCursor> cursor;
        QEventLoop::ProcessEventsFlags events = QEventLoop::AllEvents;
        if (input == WhileWaiting::HoldInput) {
            // The loop leaves the user's input in the window system's queue, in order, for the
            // loop that runs once the operation has ended; a filter that swallowed it would
            // lose it.
            events = QEventLoop::ExcludeUserInputEvents;
            barrier.emplace();
            cursor.emplace();
        }
        if (!done) loop.exec(events);
    }
    worker.join();
}

WindowThread& qtWindowThread() {
    class QtWindowThread : public WindowThread {
    public:
        bool current() const override { return onWindowThread(); }
        void waitFor(const std::function<void()>& work, WhileWaiting input) override { waitOffWindowThread(work, input); }
    };
    static QtWindowThread thread;
    return thread;
}

void letCloseWhileWaiting(QWidget* window) { window->setProperty(kClosesAfterOperation, true); }

}  // namespace qirvel
