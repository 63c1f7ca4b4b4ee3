// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes for a silent modem and a refused admin password.
#include "modem/modem_failure.h"

#include "platform/toolkit.h"

namespace qirvel {

void showModemNotFound(Toolkit& toolkit) {
    toolkit.messageBox(kModemNotFoundText, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

// A wrong password is something the user can fix in the settings, so it warns rather than errs.
void showWrongAdminPassword(Toolkit& toolkit) {
    toolkit.messageBox(kWrongAdminPasswordText, "Ошибка доступа", MsgIcon::Exclamation, MsgButtons::Ok);
}

std::string failureInfo(ModemReply outcome) {
    switch (outcome) {
        case ModemReply::Refused: return kWrongPasswordInfo;
        case ModemReply::NoAnswer: return kModemSilentInfo;
        case ModemReply::Rejected: return kModemRejectedInfo;
        case ModemReply::Accepted: break;
    }
    return {};
}

std::string unreadPageInfo(PageReply reply) {
    switch (reply) {
        case PageReply::NoAnswer: return std::string(kModemSilentInfo) + "\r\n" + kModemSilentAdvice;
        case PageReply::Refused: return kWrongPasswordInfo;
        case PageReply::Empty:
        case PageReply::Answered: break;
    }
    return {};
}

void showModemRejected(Toolkit& toolkit) {
    toolkit.messageBox(kModemRejectedText, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace qirvel
