// SPDX-License-Identifier: GPL-3.0-or-later
// What leaves the program from the line history: a CSV file of a range, and the report for the
// provider's support desk, with every password, key and login taken out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_store.h"
#include "history/history_text.h"

namespace qirvel {

// A header row, then one row a sample: ISO 8601 local times with their offset, a dot before
// decimals, an empty field for a missing value; comma-separated, CR LF line ends, UTF-8. A text
// from the modem is quoted when it holds a comma, a semicolon, a quote or a line break, and
// neither it nor a piece of it after a semicolon (where a spreadsheet with the Russian list
// separator splits it) starts as a formula.
std::string samplesCsv(const std::vector<LineSample>& samples, const UtcOffsetAt& utcOffsetAt);

// Everything the subscriber typed or the profile holds that must not reach a third party.
struct Secrets {
    std::string adminUser;
    std::string adminPassword;
    std::string pppLogin;
    std::string pppPassword;
    std::string wifiKey;
};

// One value the support report carries from outside the program (a cell of the modem's pages,
// the model named in the settings), made fit for it:
// - control characters go: a tab or line break (a run of them) becomes one blank, since it would
//   open a column or a line of its own; other C0 and C1 controls, DEL and the marks that turn
//   the direction of text are dropped;
// - each non-empty secret of every set, as typed, percent-encoded as in a query or as the admin
//   pair in basic authentication, is replaced by "***" where it stands as a whole value: the
//   whole text, or a part set off by blanks or by marks such as "=", "&", ";", quotes and
//   brackets. A secret inside a figure, date, time, address or word ("1" in "8128", "2026" in
//   "2026-03-07") is not a value of its own and is left alone, which keeps the figures right and
//   gives no short secret away. Where two secrets overlap, the longer one is taken out whole.
std::string reportValue(std::string_view value, const std::vector<Secrets>& secrets);

struct SupportReportInput {
    std::int64_t now = 0;
    std::string model;
    std::string firmware;
    // The reports as the main window builds them, from cells that went through reportValue
    // (CR LF or LF line ends).
    std::string lineReport;
    std::string connectionsReport;
    std::string wirelessReport;
    std::vector<LineEvent> events;  // of the last seven days, oldest first
    std::vector<DailyRanges> days;  // the same seven days
    EventRules rules;
};

// One plain text file (LF line ends). The texts passed in are put in as they stand: whatever
// came from the modem or the settings went through reportValue on its way into them. Everything
// else in the report is the program's own words, times and figures.
std::string supportReport(const SupportReportInput& input, const UtcOffsetAt& utcOffsetAt);

}  // namespace qirvel
