// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated ADSL line: rates, signal/noise margins and attenuation, when it came up, and how
// it changes over time (noise on the margin, resyncs on demand and on a schedule).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim_clock.h"

namespace zxdsl {

struct LineSettings {
    std::uint64_t seed = 1;
    // Largest deviation of each margin from its set value, in tenths of a dB; 0 keeps it still.
    int marginNoiseTenths = 0;
    // A resync every so many seconds of the simulator's clock, counted from its start; 0: never.
    std::int64_t resyncEverySeconds = 0;
};

// What the line shows at one moment. Margins and attenuation in tenths of a dB.
struct LineReading {
    std::int64_t uptimeSeconds = 0;
    int rateDownKbps = 0;
    int rateUpKbps = 0;
    int marginDownTenths = 0;
    int marginUpTenths = 0;
    int attenuationDownTenths = 0;
    int attenuationUpTenths = 0;
    int resyncs = 0;
};

class SimLine {
public:
    SimLine(LineSettings settings, Clock::time_point start);

    // A reboot or a line reset: the line trains again at the rate it had.
    void restart(Clock::time_point now);
    // The line drops and trains again; without a rate given it settles on one of its own.
    void resync(Clock::time_point now, std::optional<int> rateDownKbps, std::optional<int> rateUpKbps);
    // The margin the line holds from now on, before noise (a drop, or back to normal).
    void setMargins(std::optional<int> downTenths, std::optional<int> upTenths);

    // Applies the scheduled resyncs that fell due by now, then reads the line. The same clock
    // time gives the same reading whenever and however often it is asked for.
    LineReading read(Clock::time_point now);

    std::string toJson(Clock::time_point now);

private:
    void catchUpSchedule(Clock::time_point now);
    void settleRate(int resyncNumber);
    int noisyMargin(int setTenths, std::uint64_t stream, Clock::time_point now) const;

    const LineSettings settings_;
    const Clock::time_point start_;
    Clock::time_point upSince_;
    std::int64_t scheduledApplied_ = 0;
    int resyncs_ = 0;
    int rateDown_ = 8128;
    int rateUp_ = 1023;
    int marginDown_ = 124;
    int marginUp_ = 150;
    int attenuationDown_ = 315;
    int attenuationUp_ = 182;
};

// Tenths as the modem prints them: "12.4", "15.0", "-0.5".
std::string formatTenths(int tenths);

}  // namespace zxdsl
