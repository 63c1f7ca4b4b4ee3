// SPDX-License-Identifier: GPL-3.0-or-later
// What the dial-up step says to the user, all in one place. On Linux the entry is a connection
// of NetworkManager, and the folder is nm-connection-editor; the texts name them as a user
// finds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialup/ras_entry.h"

#include "dialup/ras_entry.h"

namespace qirvel {

// The title of the boxes about the connection.
inline const std::string kConnectionTitle = std::string("Подключение ") + kRasEntryName;

// PPPoE needs a login; asked when the login box was left empty.
inline constexpr char kConnectionLoginPrompt[] = "Введите логин для подключения к Интернету (он указан в договоре):";

// How to make the connection by hand when the program could not.
inline const std::string kConnectionByHand =
    std::string("Создайте его вручную в настройках сети (nm-connection-editor): тип PPPoE, имя ") + kRasEntryName +
    ", логин из договора.";

// No login was given.
inline std::string connectionSkippedText() { return kConnectionTitle + " не создано.\r\n" + kConnectionByHand; }

// NetworkManager refused or failed; the error is its own, quoted for whoever helps the user.
inline std::string connectionFailedText(const std::string& error) {
    return std::string("Не удалось создать подключение ") + kRasEntryName + " в NetworkManager:\r\n" + error + "\r\n" +
           kConnectionByHand;
}

// No NetworkManager answered: the two texts below begin with it.
inline std::string noNetworkManagerText() {
    return std::string("NetworkManager не отвечает, подключение ") + kRasEntryName + " в систему не добавлено.\r\n";
}

// Connections of the entry's name that are no PPPoE connection were left as they are; the
// types as NetworkManager names them, for whoever helps the user tell the connections apart.
inline std::string otherConnectionsLeftText(const std::vector<std::string>& types) {
    std::string listed;
    for (const std::string& type : types) listed += (listed.empty() ? "" : ", ") + type;
    const std::string name = kRasEntryName;
    if (types.size() == 1)
        return "В NetworkManager есть и другое подключение с именем " + name + " (тип " + listed +
               ").\r\nПрограмма изменяет только подключения PPPoE и оставила его как было.";
    return "В NetworkManager есть и другие подключения с именем " + name + " (типы " + listed +
           ").\r\nПрограмма изменяет только подключения PPPoE и оставила их как были.";
}

// No NetworkManager answered: the entry went to the program's own file, which the system does
// not read.
inline std::string entryFileText(const std::string& path) {
    return noNetworkManagerText() + "Его параметры записаны в файл " + path + ".";
}

// Nor could the file be written.
inline std::string entryFileFailedText(const std::string& path) {
    return noNetworkManagerText() + "Записать его параметры в файл " + (path.empty() ? std::string() : path + " ") +
           "не удалось.";
}

// The system's own phone book (Windows) refused the entry: nothing was kept anywhere, so the
// user learns how to make it by hand in the folder that opens next; the status is the phone
// book's, for whoever helps the user.
inline std::string systemPhoneBookFailedText(int32_t status) {
    return std::string("Не удалось записать подключение ") + kRasEntryName +
           " в телефонную книгу Windows (код ошибки " + std::to_string(status) +
           ").\r\nСоздайте его вручную в окне «Сетевые подключения»: высокоскоростное подключение (PPPoE), имя " +
           kRasEntryName + ", логин из договора.";
}

// The title of the box about the folder.
inline constexpr char kFolderTitle[] = "Сетевые подключения";

// The program that shows the connections could not be started.
inline constexpr char kFolderProgramMissing[] =
    "Программа nm-connection-editor не найдена, окно сетевых подключений не открыто.\r\n"
    "Откройте подключения вручную: настройки системы, раздел «Сеть».";

}  // namespace qirvel
