// How the program tells the user that the modem did not answer or refused the admin password.
#pragma once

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

void showModemNotFound(Toolkit& toolkit);
void showWrongAdminPassword(Toolkit& toolkit);

}  // namespace qirvel
