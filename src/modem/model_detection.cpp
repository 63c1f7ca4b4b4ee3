// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the model name from "/info.html" and reports a silent modem or a refused password.
#include "modem/model_detection.h"

#include <algorithm>

#include "base/app_state.h"
#include "base/text.h"
#include "base/views.h"
#include "modem/modem_failure.h"
#include "modem/modem_link.h"

namespace qirvel {

namespace {

enum class FirmwareRows { FirmwareOnly, FirmwareOrSoftwareVersion };

bool namesFirmware(const std::string& firstCell, FirmwareRows rows) {
    return containsNoCase(firstCell, "firmware") ||
           (rows == FirmwareRows::FirmwareOrSoftwareVersion && containsNoCase(firstCell, "Software Version:"));
}

bool isControlByte(char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }

// The modem writes the model directly followed by a capital "V" and the version. The name
// also ends at a control byte: it is stored in the line-based settings file, where a line
// break from a page would start a key of the page's choosing.
std::string modelName(const std::string& secondCell) {
    const auto control = std::find_if(secondCell.begin(), secondCell.end(), isControlByte);
    const std::string name(secondCell.begin(), control);
    return name.substr(0, name.find('V'));
}

// Every matching row overwrites the previous one: the last match decides.
ModelReading readModel(const ModemLink& link, PageTable& infoTable, FirmwareRows rows) {
    const PageRead read = readPageTable(link, "/info.html", infoTable);
    ModelReading reading{read.reply, std::nullopt};
    if (read.reply != PageReply::Answered) return reading;
    for (int r = 0; r < PageTable::kSize; ++r)
        if (namesFirmware(infoTable.cell(0, r), rows)) reading.model = modelName(infoTable.cell(1, r));
    return reading;
}

}  // namespace

void showModelReadFailure(Toolkit& toolkit, PageReply reply) {
    if (nothingRead(reply)) showModemNotFound(toolkit);
    if (reply == PageReply::Refused) showWrongAdminPassword(toolkit);
}

// The report names the user but never shows the password itself.
std::string wrongPasswordReport(const AppState& state) {
    return std::string(kWrongPasswordInfo) + "\r\nВы пытались войти как '" + state.adminUser + "' с паролем '" +
           std::string(utf8Length(state.adminPassword), '*') + "'\r\n\r\n" +
           "Щелкните по значку ЗТЕ справа чтобы изменить сохраненный логин и пароль!";
}

ModelReading detectModel(const ModemLink& link, Toolkit& toolkit, PageTable& infoTable) {
    ModelReading reading = readModel(link, infoTable, FirmwareRows::FirmwareOrSoftwareVersion);
    showModelReadFailure(toolkit, reading.reply);
    return reading;
}

PageReply refreshModel(const ModemLink& link, MainView& view, PageTable& infoTable, AppState& state) {
    const ModelReading reading = readModel(link, infoTable, FirmwareRows::FirmwareOnly);
    if (reading.reply == PageReply::Answered && reading.model) {
        state.model = *reading.model;
        view.setModelLabel(state.model);
    }
    return reading.reply;
}

}  // namespace qirvel
