// SPDX-License-Identifier: GPL-3.0-or-later
// Recording without a window: a sample every interval until the program is asked to stop.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace qirvel {

class Clock;
class LineRecorder;
class ModemLink;
class OperationGuard;
class StopRequest;

struct MonitorRun {
    int samples = 0;         // taken
    int unstored = 0;        // of those, not written
    bool recordable = true;  // false: the model has no line page, so nothing was requested
};

// A sample fails when the modem gives no line page or the store cannot write it. The monitor
// runs where nobody watches: once this many fail in a row it says so, and again when one
// succeeds after them.
inline constexpr int kFailedSamplesToTell = 3;

// One line of what the monitor has to say while it runs.
using MonitorNote = std::function<void(const std::string&)>;

// Takes the first sample at once, the next ones an interval apart on the clock; a sample that a
// slow modem made late moves the ones after it rather than bunching them up. Each sample holds
// the guard and is whole (its requests and its one transaction) before a stop is looked at.
MonitorRun runMonitor(LineRecorder& recorder, const ModemLink& link, OperationGuard& guard, Clock& clock,
                      StopRequest& stop, std::chrono::seconds interval, const MonitorNote& note = {});

}  // namespace qirvel
