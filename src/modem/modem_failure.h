// SPDX-License-Identifier: GPL-3.0-or-later
// How the program tells the user that the modem did not answer or refused the admin password.
#pragma once

#include <string>

#include "modem/modem_link.h"
#include "modem/page_reader.h"

namespace qirvel {

class Toolkit;

inline constexpr char kModemNotFoundText[] =
    "По указанному адресу модем не найден или не настроены параметры TCP/IP (см. Инструкцию по "
    "подключению)";
inline constexpr char kWrongAdminPasswordText[] =
    "Указан неверный пароль доступа в настройки модема. Щелкните по значку ЗТЕ справа чтобы "
    "изменить этот пароль!";

// The information area's short forms of the same two failures.
inline constexpr char kModemSilentInfo[] = "!!! Модем не отвечает.";
inline constexpr char kWrongPasswordInfo[] = "!!! Неправильный пароль.";
// What the user can check when nothing answers: the line under a report's silent-modem text.
inline constexpr char kModemSilentAdvice[] = "Проверьте, что модем включён и подключён к компьютеру.";
// The modem answered, but with an error instead of doing what was asked.
inline constexpr char kModemRejectedInfo[] = "!!! Модем не выполнил команду.";
inline constexpr char kModemRejectedText[] = "Модем не выполнил команду.";

void showModemNotFound(Toolkit& toolkit);
void showWrongAdminPassword(Toolkit& toolkit);
void showModemRejected(Toolkit& toolkit);

// The information area's text for requests that did not go through; empty for Accepted.
std::string failureInfo(ModemReply outcome);

// What a status report shows instead of its values when its page did not come: a blank report
// would pass for the modem's data. Empty when the page came, even empty, and the report stands.
std::string unreadPageInfo(PageReply reply);

}  // namespace qirvel
