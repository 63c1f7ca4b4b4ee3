// The windows' HTTP: each request runs on a worker thread while the window thread keeps painting.
#include "platform/qt/background_transport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <thread>

namespace qirvel {

namespace {

using std::chrono::milliseconds;
using WaitClock = std::chrono::steady_clock;

constexpr char kClosesAfterOperation[] = "qirvelClosesAfterOperation";

ModemOperation* outermostOperation = nullptr;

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

// Installed on the application for as long as the window thread waits for an answer.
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

bool onWindowThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

// A modem that gave nothing back, or whose answer a limit had to cut short.
bool wasSilent(const HttpAnswer& answer) { return !answer.answered || answer.timedOut; }

}  // namespace

ModemOperation::ModemOperation() {
    if (outermostOperation == nullptr) outermostOperation = this;
}

ModemOperation::~ModemOperation() {
    if (outermostOperation == this) outermostOperation = nullptr;
}

ModemOperation* ModemOperation::current() { return outermostOperation; }

BackgroundTransport::BackgroundTransport(HttpTransport& inner, WaitLimits limits) : inner_(inner), limits_(limits) {}

// An operation that has met no silence waits as long as one request may; once the modem fell
// silent, each request is held to what is left of the operation's time, and never to less than
// the floor, so every request still goes out.
HttpCall BackgroundTransport::limitedFor(const HttpCall& call, const ModemOperation& operation) const {
    HttpCall limited = call;
    if (operation.silence <= milliseconds::zero()) return limited;
    const milliseconds allowed = std::max(limits_.floor, limits_.operation - operation.silence);
    limited.connectTimeoutMs = static_cast<int>(std::min(limits_.connect, allowed).count());
    limited.stallTimeoutMs = static_cast<int>(std::min(limits_.stall, allowed).count());
    limited.totalTimeoutMs = static_cast<int>(allowed.count());
    return limited;
}

HttpAnswer BackgroundTransport::send(const HttpCall& call) {
    ModemOperation* operation = ModemOperation::current();
    // Requests never overlap: one that some event started during the wait goes the old way.
    if (operation == nullptr || waiting_ || !onWindowThread()) return inner_.send(call);
    const auto started = WaitClock::now();
    HttpAnswer answer = sendAndWait(limitedFor(call, *operation));
    if (wasSilent(answer)) operation->silence += std::chrono::duration_cast<milliseconds>(WaitClock::now() - started);
    return answer;
}

HttpAnswer BackgroundTransport::sendAndWait(const HttpCall& call) {
    HttpAnswer answer;
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        answer = inner_.send(call);
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting_ = true;
    {
        const InputBarrier barrier;
        const BusyCursor cursor;
        // Only the application quitting ends the loop before the answer; then the rest of the
        // request is waited for without events, within its own limits.
        if (!done) loop.exec();
    }
    worker.join();
    waiting_ = false;
    return answer;
}

void letCloseWhileWaiting(QWidget* window) { window->setProperty(kClosesAfterOperation, true); }

}  // namespace qirvel
