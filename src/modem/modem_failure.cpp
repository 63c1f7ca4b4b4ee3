// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes and information area texts for a silent modem, a refused admin password and
// a failed command.
#include "modem/modem_failure.h"

#include "base/app_state.h"
#include "base/text.h"
#include "platform/toolkit.h"

namespace qirvel {

void showModemNotFound(Toolkit& toolkit) {
    toolkit.messageBox(kModemNotFoundText, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

// A wrong password is something the user can fix in the settings, so it warns rather than errs.
void showWrongAdminPassword(Toolkit& toolkit) {
    toolkit.messageBox(kWrongAdminPasswordText, "Ошибка доступа", MsgIcon::Exclamation, MsgButtons::Ok);
}

// Names the user but never shows the password itself: a star stands for each of its characters.
std::string wrongPasswordReport(const AppState& state) {
    return "!!! Неправильный пароль.\r\nВы пытались войти как '" + state.adminUser + "' с паролем '" +
           std::string(utf8Length(state.adminPassword), '*') + "'\r\n\r\n" +
           "Щелкните по значку ЗТЕ справа чтобы изменить сохраненный логин и пароль!";
}

std::string failureInfo(ModemReply outcome, const AppState& state) {
    switch (outcome) {
        case ModemReply::Refused: return wrongPasswordReport(state);
        case ModemReply::NoAnswer: return kModemSilentInfo;
        case ModemReply::Rejected: return kModemRejectedInfo;
        case ModemReply::Accepted: break;
    }
    return {};
}

std::string unreadPageInfo(PageReply reply, const AppState& state) {
    switch (reply) {
        case PageReply::NoAnswer: return kModemSilentInfo;
        case PageReply::Refused: return wrongPasswordReport(state);
        case PageReply::Empty:
        case PageReply::Answered: break;
    }
    return {};
}

void showModemRejected(Toolkit& toolkit) {
    toolkit.messageBox(kModemRejectedText, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace qirvel
