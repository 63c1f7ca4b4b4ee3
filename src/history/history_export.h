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

// The text with every occurrence of each non-empty secret replaced by "***": as typed, as it
// travels percent-encoded in a query, and the admin pair as it travels in basic authentication.
// Where two secrets overlap, the longer one is taken out whole.
std::string withoutSecrets(std::string_view text, const Secrets& secrets);

struct SupportReportInput {
    std::int64_t now = 0;
    std::string model;
    std::string firmware;
    // The reports as the main window shows them (CR LF or LF line ends).
    std::string lineReport;
    std::string connectionsReport;
    std::string wirelessReport;
    std::vector<LineEvent> events;  // of the last seven days, oldest first
    std::vector<DailyRanges> days;  // the same seven days
    EventRules rules;
};

// One plain text file (LF line ends). The secrets are taken out of all of it, the reports passed
// in included, so none of them appears whatever those texts hold.
std::string supportReport(const SupportReportInput& input, const Secrets& secrets, const UtcOffsetAt& utcOffsetAt);

}  // namespace qirvel
