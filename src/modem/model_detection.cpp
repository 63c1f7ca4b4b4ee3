// Reads the model name from "/info.html" and reports a silent modem or a refused password.
#include "modem/model_detection.h"

#include <algorithm>
#include <climits>
#include <string>

#include "base/app_context.h"
#include "base/text.h"
#include "base/views.h"
#include "modem/modem_failure.h"
#include "modem/page_table.h"

namespace qirvel {

namespace {

// The two callers differ only in which first cells name the firmware and in whether a main
// window is there to show the model and the failures.
struct Detection {
    bool acceptsSoftwareVersion;
    MainView* view;
};

bool namesFirmware(const std::string& firstCell, bool acceptsSoftwareVersion) {
    return containsNoCase(firstCell, "firmware") ||
           (acceptsSoftwareVersion && containsNoCase(firstCell, "Software Version:"));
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

// The report names the user but never shows the password itself.
std::string refusedInfoText(const AppState& state) {
    return std::string(kWrongPasswordInfo) + "\r\nВы пытались войти как '" + state.uname + "' с паролем '" +
           std::string(utf8Length(state.upasswd), '*') + "'\r\n\r\n" +
           "Щелкните по значку ЗТЕ справа чтобы изменить сохраненный логин и пароль!";
}

void reportNoAnswer(AppContext& context, MainView* view) {
    showModemNotFound(context.toolkit);
    if (view) view->setInfoText(kModemSilentInfo);
}

void reportRefused(AppContext& context, MainView* view) {
    showWrongAdminPassword(context.toolkit);
    if (view) view->setInfoText(refusedInfoText(context.state));
}

// Every matching row overwrites the previous one: the last match decides.
void takeModelName(AppContext& context, const Detection& detection) {
    const PageTable& info = context.tables.infoTable;
    for (int r = 0; r < PageTable::kSize; ++r) {
        if (!namesFirmware(info.cell(0, r), detection.acceptsSoftwareVersion)) continue;
        context.state.device = modelName(info.cell(1, r));
        if (detection.view) detection.view->setModelLabel(context.state.device);
    }
}

// A page too large for an int must still read as "answered", never as 0.
int asResult(std::size_t length) { return static_cast<int>(std::min<std::size_t>(length, INT_MAX)); }

int readModel(AppContext& context, const Detection& detection) {
    const std::size_t length = readPageTable(context.link(), "/info.html", context.tables.infoTable);
    // A refusal may come without a page: it is tested before the length.
    if (context.tables.infoTable.cell(0, 0) == "401") {
        reportRefused(context, detection.view);
        return 0;
    }
    if (length == 0) {
        reportNoAnswer(context, detection.view);
        return 0;
    }
    takeModelName(context, detection);
    return asResult(length);
}

}  // namespace

int detectModel(AppContext& context) { return readModel(context, {true, nullptr}); }

int readFirmwareVersion(AppContext& context, MainView& view) { return readModel(context, {false, &view}); }

}  // namespace qirvel
