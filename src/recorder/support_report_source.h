// SPDX-License-Identifier: GPL-3.0-or-later
// The report for the provider's support desk, gathered: the modem's reports read now and the
// last seven days of the line history.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "history/history_export.h"

namespace qirvel {

struct AppState;
class HistoryStore;
class ModemLink;

// The whole report text, every secret taken out. The reports are read from the modem with the
// program's own report builders (the model's line page, the connections, the wireless clients
// where the model has Wi-Fi) into tables of its own, so nothing the main window shows changes.
// Each cell read and the model's name go through reportValue with every set of secrets (the
// run's settings and what the window's boxes hold now) before anything is built from them.
std::string gatherSupportReport(const ModemLink& link, HistoryStore& store, std::int64_t now,
                                const std::vector<Secrets>& secrets, const UtcOffsetAt& utcOffsetAt,
                                const EventRules& rules = {});

inline constexpr std::int64_t kSupportReportDays = 7;

// The main window's boxes as they are now: what the user typed there is a secret too.
using TypedSecrets = std::function<Secrets()>;

// Every set of secrets of the run for the report: the run's settings, and what the window's
// boxes hold now.
std::vector<Secrets> runSecrets(const AppState& state, const TypedSecrets& typed);

}  // namespace qirvel
