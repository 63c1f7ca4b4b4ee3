// SPDX-License-Identifier: GPL-3.0-or-later
// The line history as text: times, figures and events the way the window, the CSV file and the
// support report show them. Locale-free: a dot before decimals, whatever the user's settings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "history/line_events.h"

namespace qirvel {

// The offset of local time from UTC at a moment, in seconds (+10800 in Moscow).
using UtcOffsetAt = std::function<int(std::int64_t time)>;

// a / b for b > 0, rounded toward minus infinity: moments before 1970 and west of UTC too.
std::int64_t floorDivide(std::int64_t a, std::int64_t b);

// The moment of the local midnight that begins the day of time.
std::int64_t localDayStart(std::int64_t time, int utcOffsetSeconds);

// "2024-03-07T18:03:00+03:00"
std::string isoTime(std::int64_t time, int utcOffsetSeconds);
// "2024-03-07", the local date of the moment.
std::string isoDate(std::int64_t time, int utcOffsetSeconds);
// 124 -> "12.4", -5 -> "-0.5"
std::string formatTenths(std::int32_t tenths);

// A figure of the line as the window and the tray show it: "—" when the modem gave none.
std::string wholeOrDash(const std::optional<std::int32_t>& value);
std::string tenthsOrDash(const std::optional<std::int32_t>& tenths);
// "12.4 / 15.0": a downstream and an upstream figure; the downstream one alone when the
// modem's page gives no upstream figure.
std::string wholePair(const std::optional<std::int32_t>& down, const std::optional<std::int32_t>& up);
std::string tenthsPair(const std::optional<std::int32_t>& down, const std::optional<std::int32_t>& up);

// One line in Russian, such as "Ресинхронизация линии: приём 8128 → 6144 кбит/с, …".
std::string eventText(const LineEvent& event, const EventRules& rules = {});

}  // namespace qirvel
