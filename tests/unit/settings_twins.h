// SPDX-License-Identifier: GPL-3.0-or-later
// One settings file with a Cyrillic PPPoE login as each edition keeps it (UTF-8 on Linux, code
// page 1251 on a Russian Windows) and the state both must read from it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "base/settings_file.h"

namespace qirvel::testing {

inline const std::string kUtf8SettingsTwin =
    "deviceip=127.0.0.1:8080\r\n"
    "uname=admin\r\n"
    "upasswd=пароль\r\n"
    "ppplogin=Пётр.Иванов@квт\r\n"
    "ppppasswd=ключ№1\r\n"
    "mode=1\r\n"
    "wlanpasswd=\r\n"
    "device=ZXDSL 831\r\n"
    "ifconfig= 0 \r\n";

// The same lines in code page 1251 ("ё" and "№" are bytes of 0x80..0xBF there).
inline const std::string kCp1251SettingsTwin =
    "deviceip=127.0.0.1:8080\r\n"
    "uname=admin\r\n"
    "upasswd=\xef\xe0\xf0\xee\xeb\xfc\r\n"
    "ppplogin=\xcf\xb8\xf2\xf0.\xc8\xe2\xe0\xed\xee\xe2@\xea\xe2\xf2\r\n"
    "ppppasswd=\xea\xeb\xfe\xf7\xb9"
    "1\r\n"
    "mode=1\r\n"
    "wlanpasswd=\r\n"
    "device=ZXDSL 831\r\n"
    "ifconfig= 0 \r\n";

// Every field the file carries, in the core's UTF-8.
inline void expectSettingsTwinState(const AppState& state) {
    EXPECT_EQ(state.modemAddress, "127.0.0.1:8080");
    EXPECT_EQ(state.adminUser, "admin");
    EXPECT_EQ(state.adminPassword, "пароль");
    EXPECT_EQ(state.pppLogin, "Пётр.Иванов@квт");
    EXPECT_EQ(state.pppPassword, "ключ№1");
    EXPECT_EQ(state.mode, ConnectionMode::Router);
    EXPECT_EQ(state.wifiKey, "");
    EXPECT_EQ(state.model, "ZXDSL 831");
    EXPECT_EQ(state.rememberedPort, ModemPort::Usb);
}

inline SubscriberControls controlsOf(const AppState& state) {
    return {state.pppLogin, state.pppPassword, state.mode, state.wifiKey};
}

}  // namespace qirvel::testing
