// SPDX-License-Identifier: GPL-3.0-or-later
// The Internet connections report: the modem's WAN connections with PVC, state and address.
#pragma once

#include <string>
#include <string_view>

#include "modem/page_reader.h"

namespace qirvel {

class MainView;
class ModemLink;
class PageTable;
class Toolkit;

// The state column of pages that list the name first, from cell 6: the word after a
// leading "Up " (empty for "Up" alone), otherwise "не установлено".
std::string connectionStateWord(std::string_view stateCell);

// The report from wanTable, one line per connection row from row 1 on.
std::string buildConnectionsReport(std::string_view model, const PageTable& wanTable);

// The modem's connections page, under whichever of its two paths the model answers.
PageRead readConnectionsPage(const ModemLink& link, PageTable& wanTable);

// The "Состояние Подключения" button, and the last step of the configure workflow.
void showConnections(const ModemLink& link, Toolkit& toolkit, MainView& view, PageTable& wanTable);

}  // namespace qirvel
