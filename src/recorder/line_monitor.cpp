// SPDX-License-Identifier: GPL-3.0-or-later
// Recording without a window.
#include "recorder/line_monitor.h"

#include "base/operation_guard.h"
#include "platform/clock.h"
#include "platform/stop_request.h"
#include "recorder/line_recorder.h"

namespace qirvel {

namespace {

// Empty for a sample that is what it should be.
std::string failureOf(const RecordedSample& recorded, const LineRecorder& recorder) {
    if (!recorded.stored) return "they cannot be stored: " + recorder.storeError();
    switch (recorded.sample.answer) {
        case ModemAnswer::NoAnswer: return "the modem does not answer";
        case ModemAnswer::Refused: return "the modem refuses the admin password";
        case ModemAnswer::Answered: break;
    }
    return {};
}

// Counts the failed samples in a row and tells when their run grows long and when it ends.
class FailureRun {
public:
    explicit FailureRun(const MonitorNote& note) : note_(note) {}

    void follow(const RecordedSample& recorded, const LineRecorder& recorder) {
        const std::string failure = failureOf(recorded, recorder);
        if (failure.empty()) {
            if (failed_ >= kFailedSamplesToTell)
                tell("a sample succeeded again after " + std::to_string(failed_) + " that failed");
            failed_ = 0;
            return;
        }
        if (++failed_ == kFailedSamplesToTell) tell(std::to_string(failed_) + " samples in a row failed: " + failure);
    }

private:
    void tell(const std::string& text) const {
        if (note_) note_(text);
    }

    const MonitorNote& note_;
    int failed_ = 0;
};

}  // namespace

MonitorRun runMonitor(LineRecorder& recorder, const ModemLink& link, OperationGuard& guard, Clock& clock,
                      StopRequest& stop, std::chrono::seconds interval, const MonitorNote& note) {
    using std::chrono::milliseconds;
    MonitorRun run;
    FailureRun failures(note);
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
            failures.follow(*recorded, recorder);
        }
        due += interval;
        const auto now = clock.now();
        if (due <= now) due = now + interval;
        if (stop.waitFor(std::chrono::duration_cast<milliseconds>(due - now))) return run;
    }
}

}  // namespace qirvel
