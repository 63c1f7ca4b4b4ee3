// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML of the simulated status pages, laid out per model so that every value stands in
// the cell where the program looks for it. Plain tables, one "<tr>" a row, no nested tags
// inside cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "modem_state.h"

namespace zxdsl {

struct PageMoment {
    const ModemState& state;
    Clock::time_point now;
};

std::string infoPage(const std::string& model, bool softwareRow);
// "/infodsl.html", "/infodsl.htm" or "/statsadsl.html": the layout follows the path and model.
std::string lineStatisticsPage(std::string_view path, const std::string& model, const LineReading& line);
std::string wanConnectionsPage(const ModemState& state);
std::string wirelessClientsPage(const PageMoment& moment);
std::string interfaceCountersPage(const PageMoment& moment, std::int64_t bytesPerSecond);
std::string okPage();
// The short page of a refused command.
std::string errorPage(const std::string& message);
std::string unauthorizedPage();

// days:hours:minutes:seconds, the form the modem gives its line uptime in.
std::string formatDaysClock(Clock::duration elapsed);

}  // namespace zxdsl
