// SPDX-License-Identifier: GPL-3.0-or-later
// The five texts of the line report as the model's line page gives them: what the report shows
// and what the line history turns into numbers.
#pragma once

#include <string>

namespace qirvel {

// A pair of cells is joined by " / "; a model with a single cell gives it alone.
struct LineCells {
    std::string uptime;  // "D:HH:MM:SS"
    std::string modulation;
    std::string speed;        // "8128 / 1023" (kbit/s)
    std::string signalNoise;  // "12.4 / 15.0" or "12.4" (dB)
    std::string attenuation;  // "31.5 / 18.2" or "31.5" (dB)
};

}  // namespace qirvel
