// SPDX-License-Identifier: GPL-3.0-or-later
// How the program tells the user that the modem did not answer, refused the admin password or
// failed a command: one wording for each, wherever it happens.
#pragma once

#include <string>

#include "modem/modem_link.h"
#include "modem/page_reader.h"

namespace qirvel {

struct AppState;
class Toolkit;

inline constexpr char kModemNotFoundText[] =
    "По указанному адресу модем не найден или не настроены параметры TCP/IP (см. Инструкцию по "
    "подключению)";
inline constexpr char kWrongAdminPasswordText[] =
    "Указан неверный пароль доступа в настройки модема. Щелкните по значку ЗТЕ справа чтобы "
    "изменить этот пароль!";

// The information area's text for a modem that does not answer, whatever was asked of it.
inline constexpr char kModemSilentInfo[] = "!!! Модем не отвечает.";
// The modem answered its line page, but with nothing of the line in it (garbage, a page of
// another kind): a blank report would pass for a line without values.
inline constexpr char kLinePageUnreadableInfo[] = "!!! Модем прислал страницу без параметров линии.";
// The modem answered, but with an error instead of doing what was asked.
inline constexpr char kModemRejectedInfo[] = "!!! Модем не выполнил команду.";
inline constexpr char kModemRejectedText[] = "Модем не выполнил команду.";

void showModemNotFound(Toolkit& toolkit);
void showWrongAdminPassword(Toolkit& toolkit);
void showModemRejected(Toolkit& toolkit);

// The information area's text for a refused admin password, whatever was asked: who tried
// (the user, never the password) and where the saved login and password are changed.
std::string wrongPasswordReport(const AppState& state);

// The information area's text for requests that did not go through; empty for Accepted.
std::string failureInfo(ModemReply outcome, const AppState& state);

// What a status report shows instead of its values when its page did not come: a blank report
// would pass for the modem's data. Empty when the page came, even empty, and the report stands.
std::string unreadPageInfo(PageReply reply, const AppState& state);

}  // namespace qirvel
