// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' HTTP: each request runs on a worker thread while the window thread keeps painting.
#pragma once

#include <chrono>

#include "platform/http_transport.h"
#include "adapters/qt/window_thread_wait.h"

namespace qirvel {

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

// Runs each request of a ModemOperation on a worker thread while the window thread waits in
// a local event loop: windows paint and timers tick, and the user's input waits for the user's
// own operation or goes on as usual during a reading (see waitOffWindowThread). The core still
// sees one synchronous call, and requests never overlap.
class BackgroundTransport : public HttpTransport {
public:
    BackgroundTransport(HttpTransport& inner, WaitLimits limits);
    HttpAnswer send(const HttpCall& call) override;

    // The limits that the next request of that operation gets.
    HttpCall limitedFor(const HttpCall& call, const ModemOperation& operation) const;

private:
    HttpAnswer sendAndWait(const HttpCall& call, WhileWaiting input);

    HttpTransport& inner_;
    WaitLimits limits_;
    bool waiting_ = false;
};

}  // namespace qirvel
