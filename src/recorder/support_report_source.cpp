// SPDX-License-Identifier: GPL-3.0-or-later
// The report for the provider's support desk, gathered.
#include "recorder/support_report_source.h"

#include "base/page_table.h"
#include "base/text.h"
#include "history/history_store.h"
#include "history/history_text.h"
#include "modem/connections_report.h"
#include "modem/line_report.h"
#include "modem/model_traits.h"
#include "modem/modem_link.h"
#include "modem/page_reader.h"
#include "modem/wireless_report.h"

namespace qirvel {

namespace {

constexpr std::int64_t kDay = 86400;

// The whole second cell of the last row that names the firmware: the model and its version.
std::string readFirmware(const ModemLink& link) {
    PageTable info;
    if (readPageTable(link, "/info.html", info).reply != PageReply::Answered) return "нет ответа модема";
    std::string firmware;
    for (int row = 0; row < PageTable::kSize; ++row)
        if (containsNoCase(info.cell(0, row), "firmware")) firmware = info.cell(1, row);
    return firmware;
}

}  // namespace

std::string gatherSupportReport(const ModemLink& link, HistoryStore& store, std::int64_t now,
                                const std::vector<Secrets>& secrets, const UtcOffsetAt& utcOffsetAt,
                                const EventRules& rules) {
    SupportReportInput input;
    input.now = now;
    input.rules = rules;
    input.model = link.model();
    input.firmware = readFirmware(link);
    const ModelTraits& traits = traitsOf(input.model);
    PageTables tables;
    if (traits.hasLinePage()) readLinePage(link, traits, tables.lineTable);
    input.lineReport = buildLineReport(input.model, tables.lineTable);
    readConnectionsPage(link, tables.wanTable);
    input.connectionsReport = buildConnectionsReport(input.model, tables.wanTable);
    if (traits.hasWifi) {
        readWirelessClientsPage(link, tables.wlanTable);
        input.wirelessReport = buildWirelessReport(tables.wlanTable);
    }

    const int offset = utcOffsetAt(now);
    const std::int64_t today = localDayStart(now, offset);
    const TimeRange week{today - (kSupportReportDays - 1) * kDay, now + 1};
    input.events = store.events(week).value_or(std::vector<LineEvent>{});
    input.days = store.dailyRanges(week, offset).value_or(std::vector<DailyRanges>{});

    std::string report = supportReport(input, secrets.empty() ? Secrets{} : secrets.front(), utcOffsetAt);
    for (std::size_t i = 1; i < secrets.size(); ++i) report = withoutSecrets(report, secrets[i]);
    return report;
}

}  // namespace qirvel
