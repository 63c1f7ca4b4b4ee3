// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the model name from the modem's information page.
#pragma once

#include <optional>
#include <string>

#include "modem/page_reader.h"

namespace qirvel {

struct AppState;
class MainView;
class ModemLink;
class PageTable;
class Toolkit;

// What the information page said of the model.
struct ModelReading {
    PageReply reply = PageReply::NoAnswer;
    // From the last row that names the firmware; none when no row does.
    std::optional<std::string> model;
};

// For the selection window's detect button: a row naming the firmware or "Software
// Version:" gives the model. A silent modem and a refused password are said in a box.
ModelReading detectModel(const ModemLink& link, Toolkit& toolkit, PageTable& infoTable);

// A row naming the firmware gives the model, which becomes the state's model and the model
// label. Nothing is said on failure: the caller decides itself when to tell (the traffic meter
// tells once per outage).
PageReply refreshModel(const ModemLink& link, MainView& view, PageTable& infoTable, AppState& state);

// The box of a failed model read: a silent modem, or a refused admin password.
void showModelReadFailure(Toolkit& toolkit, PageReply reply);

// The information area's text for a refused admin password: who tried, and where to change it.
std::string wrongPasswordReport(const AppState& state);

}  // namespace qirvel
