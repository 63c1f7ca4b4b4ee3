// SPDX-License-Identifier: GPL-3.0-or-later
// A week of line history as a subscriber's computer records it: a reading every 15 minutes, a
// night with the computer off (but for one reading), and two hours of a silent modem.
#pragma once

#include <cstdint>
#include <vector>

#include "history/line_sample.h"

namespace qirvel::testing {

namespace week {

inline constexpr std::int64_t kMinute = 60;
inline constexpr std::int64_t kHour = 3600;
inline constexpr std::int64_t kDay = 86400;
inline constexpr int kMoscow = 3 * 3600;
inline constexpr std::int64_t kMonday = 1709499600;  // 2024-03-04T00:00:00+03:00
inline constexpr std::int64_t kInterval = 15 * kMinute;

// A moment of the week in Moscow time: day 0 is the Monday.
constexpr std::int64_t at(int day, int hour, int minute = 0) {
    return kMonday + day * kDay + hour * kHour + minute * kMinute;
}

// The computer is off from Wednesday 22:00 to Thursday 07:00 but for one reading at 02:00; the
// modem gives nothing on Friday from 10:00 to 12:00.
inline constexpr std::int64_t kNightFrom = at(2, 22);
inline constexpr std::int64_t kNightTo = at(3, 7);
inline constexpr std::int64_t kLoneReading = at(3, 2);
inline constexpr std::int64_t kSilentFrom = at(4, 10);
inline constexpr std::int64_t kSilentTo = at(4, 12);
inline constexpr std::int64_t kWeekEnd = at(7, 0);

inline std::vector<LineSample> samples() {
    std::vector<LineSample> samples;
    for (std::int64_t time = kMonday; time < kWeekEnd; time += kInterval) {
        if (time > kNightFrom && time < kNightTo && time != kLoneReading) continue;
        LineSample sample{time, ModemAnswer::Answered, {}};
        if (time >= kSilentFrom && time < kSilentTo) {
            sample.answer = ModemAnswer::NoAnswer;
        } else {
            const auto wander = static_cast<std::int32_t>(time / kInterval % 7);
            sample.line.rateDownKbps = 11000 + 150 * wander;
            sample.line.rateUpKbps = 1023;
            sample.line.marginDownTenths = 75 + wander;
            sample.line.marginUpTenths = 120 - wander;
            sample.line.attenuationDownTenths = 315;
            sample.line.attenuationUpTenths = 182;
        }
        samples.push_back(sample);
    }
    return samples;
}

}  // namespace week

}  // namespace qirvel::testing
