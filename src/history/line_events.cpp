// SPDX-License-Identifier: GPL-3.0-or-later
// Event detection over consecutive line samples.
#include "history/line_events.h"

namespace qirvel {

namespace {

bool changed(const std::optional<std::int32_t>& before, const std::optional<std::int32_t>& after) {
    return before && after && *before != *after;
}

bool resynced(const LineValues& before, const LineValues& after) {
    const bool uptimeWentDown =
        before.uptimeSeconds && after.uptimeSeconds && *after.uptimeSeconds < *before.uptimeSeconds;
    return uptimeWentDown || changed(before.rateDownKbps, after.rateDownKbps) ||
           changed(before.rateUpKbps, after.rateUpKbps);
}

enum class Crossing { None, Fell, Recovered };

Crossing crossMargin(bool& low, const std::optional<std::int32_t>& margin, const EventRules& rules) {
    if (!margin) return Crossing::None;
    if (!low && *margin < rules.marginThresholdTenths) {
        low = true;
        return Crossing::Fell;
    }
    if (low && *margin >= rules.marginThresholdTenths + rules.marginHysteresisTenths) {
        low = false;
        return Crossing::Recovered;
    }
    return Crossing::None;
}

std::optional<std::int32_t> marginBefore(const EventMemory& memory, bool down) {
    if (!memory.lastLine) return std::nullopt;
    return down ? memory.lastLine->marginDownTenths : memory.lastLine->marginUpTenths;
}

void addMarginEvents(const EventMemory& before, EventMemory& memory, const LineSample& sample, const EventRules& rules,
                     std::vector<LineEvent>& events) {
    const Crossing down = crossMargin(memory.marginDownLow, sample.line.marginDownTenths, rules);
    const Crossing up = crossMargin(memory.marginUpLow, sample.line.marginUpTenths, rules);
    for (const auto& [crossing, kind] : {std::pair{Crossing::Fell, EventKind::MarginLow},
                                         std::pair{Crossing::Recovered, EventKind::MarginRecovered}}) {
        if (down != crossing && up != crossing) continue;
        LineEvent event{sample.time, kind, {}, {}, {}, {}};
        if (down == crossing) {
            event.downBefore = marginBefore(before, true);
            event.downAfter = sample.line.marginDownTenths;
        }
        if (up == crossing) {
            event.upBefore = marginBefore(before, false);
            event.upAfter = sample.line.marginUpTenths;
        }
        events.push_back(event);
    }
}

// A value the sample lacks keeps the last one known, so one garbled cell does not hide the next
// resync: the uptime after it is compared with the last uptime the modem gave.
LineValues merged(const std::optional<LineValues>& known, const LineValues& latest) {
    if (!known) return latest;
    LineValues values = latest;
    const auto keep = [](auto& value, const auto& old) {
        if (!value) value = old;
    };
    keep(values.rateDownKbps, known->rateDownKbps);
    keep(values.rateUpKbps, known->rateUpKbps);
    keep(values.marginDownTenths, known->marginDownTenths);
    keep(values.marginUpTenths, known->marginUpTenths);
    keep(values.attenuationDownTenths, known->attenuationDownTenths);
    keep(values.attenuationUpTenths, known->attenuationUpTenths);
    keep(values.uptimeSeconds, known->uptimeSeconds);
    if (values.modulation.empty()) values.modulation = known->modulation;
    return values;
}

}  // namespace

Detection detectEvents(const EventMemory& memory, const LineSample& sample, const EventRules& rules) {
    Detection result{{}, memory};
    EventMemory& next = result.memory;
    auto& events = result.events;
    const auto add = [&](EventKind kind) { events.push_back(LineEvent{sample.time, kind, {}, {}, {}, {}}); };

    const bool silent = sample.answer == ModemAnswer::NoAnswer;
    if (silent != memory.modemSilent) add(silent ? EventKind::ModemSilent : EventKind::ModemBack);
    next.modemSilent = silent;
    // Silence says nothing about the password: it stays as it was last seen.
    if (!silent) {
        const bool refused = sample.answer == ModemAnswer::Refused;
        if (refused != memory.passwordRefused) add(refused ? EventKind::PasswordRefused : EventKind::PasswordAccepted);
        next.passwordRefused = refused;
    }
    if (sample.answer != ModemAnswer::Answered) return result;

    if (memory.lastLine && resynced(*memory.lastLine, sample.line)) {
        events.push_back(LineEvent{sample.time, EventKind::Resync, memory.lastLine->rateDownKbps,
                                   sample.line.rateDownKbps, memory.lastLine->rateUpKbps, sample.line.rateUpKbps});
    }
    addMarginEvents(memory, next, sample, rules, events);
    next.lastLine = merged(memory.lastLine, sample.line);
    return result;
}

EventMemory replayEvents(const std::vector<LineSample>& samples, const EventRules& rules) {
    EventMemory memory;
    for (const auto& sample : samples) memory = detectEvents(memory, sample, rules).memory;
    return memory;
}

}  // namespace qirvel
