// SPDX-License-Identifier: GPL-3.0-or-later
// The argument text of a Windows command line and where the system profile lies.
#include <gtest/gtest.h>

#include "adapters/win32/windows_start.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

struct ArgumentCase {
    const char* name;
    const wchar_t* commandLine;
    const char* argumentText;
};

class ArgumentText : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentText, IsWhatFollowsTheProgramsPath) {
    EXPECT_EQ(argumentTextOf(GetParam().commandLine), GetParam().argumentText);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsStart, ArgumentText,
    ::testing::Values(
        ArgumentCase{"QuotedPath", L"\"C:\\Program Files\\QIRVEL\\qirvel.exe\" --relogin--exit", "--relogin--exit"},
        ArgumentCase{"PlainPath", L"qirvel.exe --resetdsl--exit", "--resetdsl--exit"},
        ArgumentCase{"BlanksAndTabsAfterThePath", L"qirvel.exe \t  --reboot ", "--reboot "},
        ArgumentCase{"NothingAfterThePath", L"\"C:\\QIRVEL\\qirvel.exe\"", ""},
        ArgumentCase{"NoBlankAfterTheQuote", L"\"C:\\q.exe\"--exit", "--exit"},
        ArgumentCase{"QuotesStayAsTheyStand", L"q.exe \"--dev:ZXDSL 831--exit\"", "\"--dev:ZXDSL 831--exit\""},
        ArgumentCase{"TextAfterQuotesAndBlanks", L"q.exe --dev:ZXDSL 831--reboot--exit", "--dev:ZXDSL 831--reboot--exit"},
        ArgumentCase{"Cyrillic", L"q.exe --dev:\u041c\u043e\u0434\u0435\u043c", "--dev:Модем"},
        ArgumentCase{"UnclosedQuote", L"\"C:\\q.exe --exit", ""},
        ArgumentCase{"Empty", L"", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsStart, TheSystemProfileLiesUnderProgramData) {
    {
        const ScopedEnv programData("ProgramData", "C:\\ProgramData");
        EXPECT_EQ(systemProfilePath(), "C:\\ProgramData\\QIRVEL\\profile.ini");
    }
    const ScopedEnv none("ProgramData", nullptr);
    EXPECT_EQ(systemProfilePath(), "");
}

}  // namespace
}  // namespace qirvel::testing
