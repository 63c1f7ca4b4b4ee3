// The wireless clients report: the stations associated with the modem's access point.
#pragma once

#include <string>

namespace qirvel {

struct AppContext;
class MainView;
class PageTable;

// The report from wlanTable, one numbered line per station row from row 3 on.
std::string buildWirelessReport(const PageTable& wlanTable);

// The "Беспроводные Пользователи" button; only the "ZXDSL 531BII" has Wi-Fi.
void showWirelessClients(AppContext& context, MainView& view);

}  // namespace qirvel
