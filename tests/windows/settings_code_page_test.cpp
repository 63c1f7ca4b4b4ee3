// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on a Russian Windows: kept in code page 1251 as the earlier program wrote
// it, read into the same state as its UTF-8 twin on Linux and written back byte for byte.
#include <gtest/gtest.h>
#include <windows.h>

#include "base/settings_file.h"
#include "scratch_folder.h"
#include "unit/settings_twins.h"

namespace qirvel::testing {
namespace {

TEST(SettingsCodePage, Cp1251FileReadsIntoTheStateOfItsUtf8TwinAndIsWrittenBackByteForByte) {
    ASSERT_EQ(::GetACP(), 1251u) << "run with LANG=ru_RU.UTF-8 (and LOCPATH holding that locale)";
    ScratchFolder folder;
    folder.write("qirvel.txt", kCp1251SettingsTwin);

    AppState state;
    EXPECT_EQ(readSettings(folder.file("qirvel.txt"), state), "");
    expectSettingsTwinState(state);
    // The core holds exactly what the Linux program holds after reading the UTF-8 file.
    EXPECT_EQ(settingsText(state, controlsOf(state)), kUtf8SettingsTwin);

    ASSERT_TRUE(saveSettings(folder.file("qirvel.txt"), state, controlsOf(state)));
    EXPECT_EQ(folder.read("qirvel.txt"), kCp1251SettingsTwin);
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
