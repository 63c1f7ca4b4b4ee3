// SPDX-License-Identifier: GPL-3.0-or-later
// The line history's recorder: reads the model's line page, turns it into a sample, detects
// what happened since the last one and stores both.
#pragma once

#include <optional>
#include <vector>

#include "base/page_table.h"
#include "history/history_store.h"
#include "history/line_events.h"

namespace qirvel {

class ModemLink;
class WallClock;

struct RecordedSample {
    LineSample sample;
    std::vector<LineEvent> events;
    bool stored = false;  // false: the store could not write it (lastError() says why)
};

class LineRecorder {
public:
    // A sample is stored under the clock's time.
    LineRecorder(HistoryStore& store, const WallClock& clock, EventRules rules = {});

    // Picks up where the stored history ends, so that a program started again neither repeats
    // the events it recorded nor misses a change since. False when the store could not answer:
    // detection then starts afresh.
    bool resume();

    // One sample, stored with its events in one transaction. A modem that gives nothing is a
    // sample without an answer and a refused password one of its own, never a gap. Nothing is
    // requested, and nullopt comes back, for a model without a line page.
    std::optional<RecordedSample> recordOnce(const ModemLink& link);

    // Why the last sample that could not be stored was not.
    std::string storeError() const { return store_.lastError(); }

private:
    HistoryStore& store_;
    const WallClock& clock_;
    EventRules rules_;
    EventMemory memory_;
    // Its own table, so that a sample never changes what the line report last read.
    PageTable table_;
};

// What the recorder reads of the stored tail at start: a day of one-minute samples, more than
// enough to know the last figures the modem gave and whether it was answering.
inline constexpr int kResumeSamples = 1440;

}  // namespace qirvel
