// SPDX-License-Identifier: GPL-3.0-or-later
// The wireless clients report.
#include "modem/wireless_report.h"

#include <vector>

#include "base/views.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/modem_link.h"
#include "modem/page_reader.h"
#include "modem/report_text.h"

namespace qirvel {

namespace {

constexpr std::size_t kRulerWidth = 34;
// Rows above hold the page's own headings.
constexpr int kFirstStationRow = 3;

constexpr const char* kNoWirelessText =
    "!!! Ваш модем не поддерижвает функции БЕСПРОВОДНОГО СОЕДИНЕНИЯ\r\n\r\nТребуется ZXDSL 531 B II";

}  // namespace

std::string buildWirelessReport(const PageTable& wlanTable) {
    std::vector<std::string> lines{
        "Беспроводные клиенты",
        ruler(kRulerWidth),
        "     MAC-адрес\t\tВремя",
        ruler(kRulerWidth),
    };
    const int end = listEnd(wlanTable, kFirstStationRow);
    for (int row = kFirstStationRow; row < end; ++row) {
        const int station = row - kFirstStationRow + 1;
        lines.push_back(listNumber(station) + wlanTable.cell(0, row) + "\t" + wlanTable.cell(1, row));
    }
    lines.push_back(ruler(kRulerWidth));
    return boundedReport(joinLines(lines));
}

PageRead readWirelessClientsPage(const ModemLink& link, PageTable& wlanTable) {
    return readPageTable(link, "/wlclientview.cmd", wlanTable);
}

void showWirelessClients(const ModemLink& link, Toolkit& toolkit, MainView& view, PageTable& wlanTable) {
    announcePolling(toolkit, view);
    if (!traitsOf(link.model()).hasWifi) {
        view.setInfoText(kNoWirelessText);
        return;
    }
    const std::string failure = unreadPageInfo(readWirelessClientsPage(link, wlanTable).reply, link.state());
    view.setInfoText(failure.empty() ? buildWirelessReport(wlanTable) : failure);
}

}  // namespace qirvel
