// SPDX-License-Identifier: GPL-3.0-or-later
// What happened on the line between two samples: resyncs, margin drops, a modem that stopped
// answering or refused the admin password. Pure functions over consecutive samples.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/line_sample.h"

namespace qirvel {

// Stored by number: never renumber.
enum class EventKind : std::uint8_t {
    Resync = 1,            // the uptime went down or a rate changed
    MarginLow = 2,         // a signal/noise margin fell below the threshold
    MarginRecovered = 3,   // and came back above it
    ModemSilent = 4,       // the modem stopped answering
    ModemBack = 5,         // and answers again
    PasswordRefused = 6,   // the admin password was refused
    PasswordAccepted = 7,  // and is accepted again
};

// Resync: the rates before and after (kbit/s). Margin events: the margins before and after
// (tenths of a dB), for the directions that crossed only; "before" is missing when there was no
// earlier reading. The modem events carry no values.
struct LineEvent {
    std::int64_t time = 0;
    EventKind kind = EventKind::Resync;
    std::optional<std::int32_t> downBefore;
    std::optional<std::int32_t> downAfter;
    std::optional<std::int32_t> upBefore;
    std::optional<std::int32_t> upAfter;

    bool operator==(const LineEvent&) const = default;
};

struct EventRules {
    std::int32_t marginThresholdTenths = 60;
    // A margin that fell below the threshold is back only at threshold + this, so a margin that
    // wanders around the threshold does not flood the list with drops and recoveries.
    std::int32_t marginHysteresisTenths = 5;
};

// What the detection carries from one sample to the next.
struct EventMemory {
    // The last value the modem gave of each figure, whichever sample it came in.
    std::optional<LineValues> lastLine;
    bool modemSilent = false;
    bool passwordRefused = false;
    bool marginDownLow = false;
    bool marginUpLow = false;

    bool operator==(const EventMemory&) const = default;
};

struct Detection {
    std::vector<LineEvent> events;
    EventMemory memory;
};

// The events that the sample brings after the samples that left `memory`, in a fixed order
// (modem, password, resync, margin). Missing values never make an event: a margin that is not
// known is neither low nor back.
Detection detectEvents(const EventMemory& memory, const LineSample& sample, const EventRules& rules = {});

// The memory after these samples (oldest first), their events dropped: how a recorder that starts
// again picks up where the stored history ends, without repeating what it already recorded.
EventMemory replayEvents(const std::vector<LineSample>& samples, const EventRules& rules = {});

}  // namespace qirvel
