// SPDX-License-Identifier: GPL-3.0-or-later
// The wireless clients report: the stations associated with the modem's access point.
#pragma once

#include <string>

#include "modem/page_reader.h"

namespace qirvel {

class MainView;
class ModemLink;
class PageTable;
class Toolkit;

// The report from wlanTable, one numbered line per station row from row 3 on.
std::string buildWirelessReport(const PageTable& wlanTable);

// The modem's page of the stations on its access point.
PageRead readWirelessClientsPage(const ModemLink& link, PageTable& wlanTable);

// The "Беспроводные Пользователи" button; only a model with Wi-Fi has clients to list.
void showWirelessClients(const ModemLink& link, Toolkit& toolkit, MainView& view, PageTable& wlanTable);

}  // namespace qirvel
