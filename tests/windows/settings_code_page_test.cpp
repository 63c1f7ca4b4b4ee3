// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on a Russian Windows: kept in code page 1251 as the earlier program wrote
// it, read into the same state as its UTF-8 twin on Linux and written back byte for byte.
#include <gtest/gtest.h>
#include <windows.h>

#include "base/settings_file.h"
#include "scratch_folder.h"

namespace qirvel::testing {
namespace {

// What the Linux program keeps, and reads, in UTF-8.
const std::string kUtf8Twin =
    "deviceip=127.0.0.1:8080\r\n"
    "uname=admin\r\n"
    "upasswd=пароль\r\n"
    "ppplogin=Пётр.Иванов@квт\r\n"
    "ppppasswd=ключ№1\r\n"
    "mode=1\r\n"
    "wlanpasswd=\r\n"
    "device=ZXDSL 831\r\n"
    "ifconfig= 0 \r\n";

// The same lines in code page 1251.
const std::string kCp1251File =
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

SubscriberControls controlsOf(const AppState& state) {
    return {state.pppLogin, state.pppPassword, state.mode, state.wifiKey};
}

TEST(SettingsCodePage, Cp1251FileReadsIntoTheStateOfItsUtf8TwinAndIsWrittenBackByteForByte) {
    ASSERT_EQ(::GetACP(), 1251u) << "run with LANG=ru_RU.UTF-8 (and LOCPATH holding that locale)";
    ScratchFolder folder;
    folder.write("qirvel.txt", kCp1251File);

    AppState state;
    EXPECT_EQ(readSettings(folder.file("qirvel.txt"), state), "");
    EXPECT_EQ(state.modemAddress, "127.0.0.1:8080");
    EXPECT_EQ(state.adminPassword, "пароль");
    EXPECT_EQ(state.pppLogin, "Пётр.Иванов@квт");
    EXPECT_EQ(state.pppPassword, "ключ№1");
    EXPECT_EQ(state.mode, ConnectionMode::Router);
    EXPECT_EQ(state.model, "ZXDSL 831");
    EXPECT_EQ(state.rememberedPort, ModemPort::Usb);
    // The core holds exactly what the Linux program holds after reading the UTF-8 file.
    EXPECT_EQ(settingsText(state, controlsOf(state)), kUtf8Twin);

    ASSERT_TRUE(saveSettings(folder.file("qirvel.txt"), state, controlsOf(state)));
    EXPECT_EQ(folder.read("qirvel.txt"), kCp1251File);
}

TEST(SettingsCodePage, ATextTheCodePageLacksIsWrittenAsQuestionMarks) {
    ASSERT_EQ(::GetACP(), 1251u);
    ScratchFolder folder;
    AppState state;
    state.model = "ZXDSL 831";
    const SubscriberControls controls{"user€", "日本", ConnectionMode::Bridge, ""};
    ASSERT_TRUE(saveSettings(folder.file("qirvel.txt"), state, controls));
    const std::string written = folder.read("qirvel.txt");
    EXPECT_NE(written.find("ppplogin=user\x88\r\n"), std::string::npos);
    EXPECT_NE(written.find("ppppasswd=??\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qirvel::testing
