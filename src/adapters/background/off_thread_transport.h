// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' HTTP, whatever the toolkit: each request of an operation runs on a worker thread
// while the window thread keeps painting, and the operation's requests share one time budget.
#pragma once

#include <chrono>
#include <functional>

#include "platform/http_transport.h"

namespace qirvel {

// What the windows do with the user's input while the window thread waits.
enum class WhileWaiting {
    // The user's own operation waits: the user's input stays in the window system's queue and
    // is handled, in the order it came, once the wait is over, as in a program whose thread
    // the operation held. The cursor shows that the program is busy.
    HoldInput,
    // A reading the program takes on its own waits: the windows take the user's input as usual.
    TakeInput,
};

// The toolkit's window thread as the transport needs it: each front-end has one.
class WindowThread {
public:
    virtual ~WindowThread() = default;
    // True on the thread that runs the windows' event loop.
    virtual bool current() const = 0;
    // Runs the work on a worker thread and returns when it has ended; meanwhile the window
    // thread paints and ticks timers, and holds or takes the user's input as `input` says.
    virtual void waitFor(const std::function<void()>& work, WhileWaiting input) = 0;
};

// How long the windows wait for the modem.
struct WaitLimits {
    std::chrono::milliseconds connect;  // one request: until the modem takes the connection
    std::chrono::milliseconds stall;    // one request: the modem sending (almost) nothing
    // One operation in all: the time its requests may spend on a modem that does not answer
    // (nothing came back, or a limit cut the answer short). Answers that come, however slowly,
    // cost nothing of it.
    std::chrono::milliseconds operation;
    // What each later request of an operation still gets once that time is spent: it is sent
    // all the same, but not waited for long.
    std::chrono::milliseconds floor;
};

// One operation against the modem: an action of the main window, the diagnostics window's save,
// a detection, or a reading the program takes on its own (a tick of the traffic meter, a line
// history sample). Opened on the window thread where the window holds its operation guard.
// Requests inside one run off the window thread and share one budget of waiting; requests
// outside any (the command line) stay synchronous, as the core's calls always were. Scopes
// nest; the outermost one counts.
class ModemOperation {
public:
    explicit ModemOperation(WhileWaiting whileWaiting = WhileWaiting::HoldInput);
    ~ModemOperation();
    ModemOperation(const ModemOperation&) = delete;
    ModemOperation& operator=(const ModemOperation&) = delete;

    static ModemOperation* current();

    // Time its requests spent on a silent modem so far.
    std::chrono::milliseconds silence{0};
    // What the windows do with the user's input while its requests are waited for.
    const WhileWaiting input;
};

// Runs each request of a ModemOperation on a worker thread while the window thread waits (see
// WindowThread::waitFor). The core still sees one synchronous call, and requests never overlap.
class OffThreadTransport : public HttpTransport {
public:
    OffThreadTransport(HttpTransport& inner, WaitLimits limits, WindowThread& windowThread);
    HttpAnswer send(const HttpCall& call) override;

    // The limits that the next request of that operation gets.
    HttpCall limitedFor(const HttpCall& call, const ModemOperation& operation) const;

private:
    HttpAnswer sendAndWait(const HttpCall& call, WhileWaiting input);

    HttpTransport& inner_;
    WaitLimits limits_;
    WindowThread& windowThread_;
    bool waiting_ = false;
};

}  // namespace qirvel
