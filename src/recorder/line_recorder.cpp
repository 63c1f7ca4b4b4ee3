// SPDX-License-Identifier: GPL-3.0-or-later
// The line history's recorder.
#include "recorder/line_recorder.h"

#include "modem/line_report.h"
#include "modem/model_traits.h"
#include "modem/modem_link.h"
#include "platform/clock.h"

namespace qirvel {

namespace {

bool isErrorStatus(int status) { return status >= 400; }

}  // namespace

LineRecorder::LineRecorder(HistoryStore& store, const WallClock& clock, EventRules rules)
    : store_(store), clock_(clock), rules_(rules) {}

bool LineRecorder::resume() {
    const auto tail = store_.latestSamples(kResumeSamples);
    if (!tail) return false;
    memory_ = replayEvents(*tail, rules_);
    return true;
}

std::optional<RecordedSample> LineRecorder::recordOnce(const ModemLink& link) {
    const ModelTraits& traits = traitsOf(link.model());
    if (!traits.hasLinePage()) return std::nullopt;
    const PageRead read = readLinePage(link, traits, table_);
    RecordedSample recorded;
    recorded.sample.time = clock_.secondsNow();
    switch (read.reply) {
        case PageReply::NoAnswer: recorded.sample.answer = ModemAnswer::NoAnswer; break;
        case PageReply::Refused: recorded.sample.answer = ModemAnswer::Refused; break;
        // An empty page is still an answer: its values are stored as missing. An error page is
        // not the line page at all, whatever its cells seem to say: the modem did not give it.
        case PageReply::Empty:
        case PageReply::Answered:
            if (isErrorStatus(read.status)) {
                recorded.sample.answer = ModemAnswer::NoAnswer;
                break;
            }
            recorded.sample.answer = ModemAnswer::Answered;
            recorded.sample.line = parseLineCells(readLineCells(traits, table_));
            break;
    }
    Detection detection = detectEvents(memory_, recorded.sample, rules_);
    recorded.events = std::move(detection.events);
    recorded.stored = store_.record(recorded.sample, recorded.events);
    // Only what was stored moves the memory on: a change whose sample could not be written is
    // found again, and stored, with the next sample that can be.
    if (recorded.stored) memory_ = std::move(detection.memory);
    return recorded;
}

}  // namespace qirvel
