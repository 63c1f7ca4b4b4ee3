// SPDX-License-Identifier: GPL-3.0-or-later
// Recording without a window.
#include "recorder/line_monitor.h"

#include "base/operation_guard.h"
#include "platform/clock.h"
#include "platform/stop_request.h"
#include "recorder/line_recorder.h"

namespace qirvel {

MonitorRun runMonitor(LineRecorder& recorder, const ModemLink& link, OperationGuard& guard, Clock& clock,
                      StopRequest& stop, std::chrono::seconds interval) {
    using std::chrono::milliseconds;
    MonitorRun run;
    auto due = clock.now();
    for (;;) {
        if (const auto hold = guard.tryHold()) {
            const auto recorded = recorder.recordOnce(link);
            if (!recorded) {
                run.recordable = false;
                return run;
            }
            ++run.samples;
            if (!recorded->stored) ++run.unstored;
        }
        due += interval;
        const auto now = clock.now();
        if (due <= now) due = now + interval;
        if (stop.waitFor(std::chrono::duration_cast<milliseconds>(due - now))) return run;
    }
}

}  // namespace qirvel
