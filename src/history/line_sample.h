// SPDX-License-Identifier: GPL-3.0-or-later
// One reading of the ADSL line as numbers: what the line history stores, graphs and compares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/line_cells.h"

namespace qirvel {

// Whether the modem gave its line page at the time of a sample.
enum class ModemAnswer : std::uint8_t {
    Answered = 0,
    NoAnswer = 1,  // no connection, a time-out, nothing usable
    Refused = 2,   // the admin password was not accepted (401)
};

// A value the modem did not give as a number is missing, never 0: a graph shows a gap there,
// not a line that fell to nothing. Margins and attenuation are kept in tenths of a dB, exactly
// as the modem prints them with one decimal.
struct LineValues {
    std::optional<std::int32_t> rateDownKbps;
    std::optional<std::int32_t> rateUpKbps;
    std::optional<std::int32_t> marginDownTenths;  // signal/noise margin
    std::optional<std::int32_t> marginUpTenths;
    std::optional<std::int32_t> attenuationDownTenths;
    std::optional<std::int32_t> attenuationUpTenths;
    std::optional<std::int64_t> uptimeSeconds;
    std::string modulation;  // empty when the modem gave none

    bool operator==(const LineValues&) const = default;
};

struct LineSample {
    std::int64_t time = 0;  // seconds since the Unix epoch
    ModemAnswer answer = ModemAnswer::Answered;
    LineValues line;  // all missing unless the modem answered

    bool operator==(const LineSample&) const = default;
};

LineValues parseLineCells(const LineCells& cells);

// The parts, for the tests and for pages read elsewhere. Surrounding blanks and a unit ("dB",
// "kbps", "Kbps", "kbit/s") are allowed; anything else that is not a number gives nullopt.
std::optional<std::int64_t> parseUptimeSeconds(std::string_view text);  // "D:H:M:S" only
std::optional<std::int32_t> parseRateKbps(std::string_view text);       // 0 .. 10,000,000
std::optional<std::int32_t> parseTenthsOfDb(std::string_view text);     // -1000.0 .. 1000.0 dB

// A pair text split at its one " / ": the second half is missing when there is no separator;
// with more than one separator the halves cannot be told apart and both are missing.
struct SplitPair {
    std::optional<std::string_view> down;
    std::optional<std::string_view> up;
};
SplitPair splitPair(std::string_view text);

// The modulation as text that is safe in a CSV file and a report: printable ASCII, trimmed,
// at most 32 characters, anything else shown as "?".
std::string cleanModulation(std::string_view text);

}  // namespace qirvel
