// SPDX-License-Identifier: GPL-3.0-or-later
// The report for the provider's support desk, gathered.
#include "recorder/support_report_source.h"

#include "base/app_state.h"
#include "base/page_table.h"
#include "base/text.h"
#include "history/history_store.h"
#include "history/history_text.h"
#include "modem/connections_report.h"
#include "modem/line_report.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/modem_link.h"
#include "modem/page_reader.h"
#include "modem/wireless_report.h"

namespace qirvel {

namespace {

constexpr std::int64_t kDay = 86400;

// The whole second cell of the last row that names the firmware: the model and its version.
std::string readFirmware(const ModemLink& link, const std::vector<Secrets>& secrets) {
    PageTable info;
    if (readPageTable(link, "/info.html", info).reply != PageReply::Answered) return "нет ответа модема";
    std::string firmware;
    for (int row = 0; row < PageTable::kSize; ++row)
        if (containsNoCase(info.cell(0, row), "firmware")) firmware = info.cell(1, row);
    return reportValue(firmware, secrets);
}

// Each cell of a page becomes a value the report may carry, before a report is built from it:
// a secret is found where it stands in its cell, not in a line the report joined it into.
void makeFitForReport(PageTable& table, const std::vector<Secrets>& secrets) {
    for (int row = 0; row < PageTable::kSize; ++row)
        for (int column = 0; column < PageTable::kSize; ++column)
            if (!table.cell(column, row).empty())
                table.setCell(column, row, reportValue(table.cell(column, row), secrets));
}

// A section whose page did not come says why under its heading: blank values would read as the
// modem's own.
std::string missingSection(const char* heading, PageReply reply) {
    std::string why;
    switch (reply) {
        case PageReply::NoAnswer: why = "Модем не ответил."; break;
        case PageReply::Refused: why = "Модем не принял пароль администратора."; break;
        case PageReply::Empty: why = "Модем прислал пустую страницу."; break;
        case PageReply::Answered: return {};
    }
    return std::string(heading) + "\n" + why;
}

}  // namespace

std::string gatherSupportReport(const ModemLink& link, HistoryStore& store, std::int64_t now,
                                const std::vector<Secrets>& secrets, const UtcOffsetAt& utcOffsetAt,
                                const EventRules& rules) {
    SupportReportInput input;
    input.now = now;
    input.rules = rules;
    const std::string model = link.model();
    input.model = reportValue(model, secrets);
    input.firmware = readFirmware(link, secrets);
    const ModelTraits& traits = traitsOf(model);
    PageTables tables;
    if (traits.hasLinePage()) {
        const PageReply reply = readLinePage(link, traits, tables.lineTable).reply;
        makeFitForReport(tables.lineTable, secrets);
        input.lineReport = missingSection("Параметры линии", reply);
        if (reply == PageReply::Answered && !holdsLineValues(readLineCells(traits, tables.lineTable)))
            // The information area's words, without the marks that make them stand out there.
            input.lineReport = "Параметры линии\n" + std::string(std::string_view(kLinePageUnreadableInfo).substr(4));
    }
    if (input.lineReport.empty()) input.lineReport = buildLineReport(model, tables.lineTable, true);
    const PageReply connections = readConnectionsPage(link, tables.wanTable).reply;
    makeFitForReport(tables.wanTable, secrets);
    input.connectionsReport = missingSection("Подключения", connections);
    if (input.connectionsReport.empty()) input.connectionsReport = buildConnectionsReport(model, tables.wanTable);
    if (traits.hasWifi) {
        const PageReply clients = readWirelessClientsPage(link, tables.wlanTable).reply;
        makeFitForReport(tables.wlanTable, secrets);
        input.wirelessReport = missingSection("Клиенты Wi-Fi", clients);
        if (input.wirelessReport.empty()) input.wirelessReport = buildWirelessReport(tables.wlanTable);
    }

    const int offset = utcOffsetAt(now);
    const std::int64_t today = localDayStart(now, offset);
    const TimeRange week{today - (kSupportReportDays - 1) * kDay, now + 1};
    input.events = store.events(week).value_or(std::vector<LineEvent>{});
    input.days = store.dailyRanges(week, offset).value_or(std::vector<DailyRanges>{});

    return supportReport(input, utcOffsetAt);
}

std::vector<Secrets> runSecrets(const AppState& state, const TypedSecrets& typed) {
    std::vector<Secrets> secrets{
        {state.adminUser, state.adminPassword, state.pppLogin, state.pppPassword, state.wifiKey}};
    // The main window's boxes hold what the user typed since the start.
    if (typed) secrets.push_back(typed());
    return secrets;
}

}  // namespace qirvel
