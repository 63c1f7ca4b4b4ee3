// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' HTTP: each request of an operation runs off the window thread, within one budget.
#include "adapters/background/off_thread_transport.h"

#include <algorithm>

namespace qirvel {

namespace {

using std::chrono::milliseconds;
using WaitClock = std::chrono::steady_clock;

ModemOperation* outermostOperation = nullptr;

// A modem that gave nothing back, or whose answer a limit had to cut short.
bool wasSilent(const HttpAnswer& answer) { return !answer.answered || answer.timedOut; }

}  // namespace

ModemOperation::ModemOperation(WhileWaiting whileWaiting) : input(whileWaiting) {
    if (outermostOperation == nullptr) outermostOperation = this;
}

ModemOperation::~ModemOperation() {
    if (outermostOperation == this) outermostOperation = nullptr;
}

ModemOperation* ModemOperation::current() { return outermostOperation; }

OffThreadTransport::OffThreadTransport(HttpTransport& inner, WaitLimits limits, WindowThread& windowThread)
    : inner_(inner), limits_(limits), windowThread_(windowThread) {}

// An operation that has met no silence waits as long as one request may; once the modem fell
// silent, each request is held to what is left of the operation's time, and never to less than
// the floor, so every request still goes out.
HttpCall OffThreadTransport::limitedFor(const HttpCall& call, const ModemOperation& operation) const {
    HttpCall limited = call;
    if (operation.silence <= milliseconds::zero()) return limited;
    const milliseconds allowed = std::max(limits_.floor, limits_.operation - operation.silence);
    limited.connectTimeoutMs = static_cast<int>(std::min(limits_.connect, allowed).count());
    limited.stallTimeoutMs = static_cast<int>(std::min(limits_.stall, allowed).count());
    limited.totalTimeoutMs = static_cast<int>(allowed.count());
    return limited;
}

HttpAnswer OffThreadTransport::send(const HttpCall& call) {
    ModemOperation* operation = ModemOperation::current();
    // Requests never overlap: one that some event started during the wait goes the old way.
    if (operation == nullptr || waiting_ || !windowThread_.current()) return inner_.send(call);
    const auto started = WaitClock::now();
    HttpAnswer answer = sendAndWait(limitedFor(call, *operation), operation->input);
    if (wasSilent(answer)) operation->silence += std::chrono::duration_cast<milliseconds>(WaitClock::now() - started);
    return answer;
}

// The program quitting may end the window thread's wait before the answer; the rest of the
// request is then waited for without events, within its own limits.
HttpAnswer OffThreadTransport::sendAndWait(const HttpCall& call, WhileWaiting input) {
    HttpAnswer answer;
    waiting_ = true;
    windowThread_.waitFor([&] { answer = inner_.send(call); }, input);
    waiting_ = false;
    return answer;
}

}  // namespace qirvel
