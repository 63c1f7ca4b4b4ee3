// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: which actions an argument text runs, in which order.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "fakes.h"

namespace qirvel::testing {
namespace {

// Records the selection window's part in the actions among the requests sent.
class RecordingSelection : public SelectionView {
public:
    explicit RecordingSelection(std::vector<std::string>& events, AppState& state) : events_(events), state_(state) {}
    void selectByText(const std::string& text) override {
        events_.push_back("select " + text);
        selected_ = text;
    }
    void next() override {
        events_.push_back("next");
        state_.model = selected_;
    }

private:
    std::vector<std::string>& events_;
    AppState& state_;
    std::string selected_;
};

struct CommandCase {
    const char* name;
    const char* arguments;
    std::vector<std::string> events;  // selections, requests and the end, in order
};

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, RunsTheActionsInOrder) {
    FakeModem test;
    std::vector<std::string> events;
    test.http.onSend = [&](const HttpCall& call) { events.push_back(call.path); };
    RecordingSelection selection(events, test.state);
    test.toolkit.onProcessEvents = [] {};
    executeCommandLine(GetParam().arguments, test.link(), test.toolkit, selection);
    if (test.toolkit.endCount > 0) events.push_back("end");
    EXPECT_EQ(events, GetParam().events);
    EXPECT_TRUE(test.toolkit.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, CommandLine,
    ::testing::Values(
        CommandCase{
            "DevRebootExit", "--dev:ZXDSL 831--reboot--exit", {"select ZXDSL 831", "next", "/rebootinfo.cgi", "end"}},
        CommandCase{"RebootOtherModel", "--dev:ZXDSL 831C--reboot", {"select ZXDSL 831C", "next", "/clear.html"}},
        CommandCase{"BareWordIsAToken", "reboot", {"/clear.html"}},
        CommandCase{"BlankBeforeSeparatorTrimmed",
                    "--relogin --reboot",
                    {"/disconnect.cgi", "/disconnect.html", "/clear.html"}},
        CommandCase{"KeysAreCaseSensitive", "--RELOGIN--update:1", {}},
        CommandCase{"ExitStopsReading", "--exit--reboot", {"end"}},
        CommandCase{"ResetLine", "--resetdsl", {"/adslcfg.cgi?adslDisable=0&adslFlag=134217855"}},
        CommandCase{"BlankAfterColonStaysInValue", "--dev: ZXDSL 831", {"select  ZXDSL 831", "next"}},
        CommandCase{"ThirdPieceDropped", "--dev:ZXDSL 831:extra", {"select ZXDSL 831", "next"}},
        CommandCase{"DevWithoutValueSkipped", "--dev--relogin", {"/disconnect.cgi", "/disconnect.html"}},
        CommandCase{"EmptyText", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, SilentActionsTouchNoWindow) {
    FakeModem test;
    std::vector<std::string> events;
    RecordingSelection selection(events, test.state);
    // The relogin still lets pending events run before its requests.
    executeCommandLine("--relogin", test.link(), test.toolkit, selection);
    EXPECT_EQ(test.toolkit.processEventsCount, 1);
    EXPECT_TRUE(test.toolkit.boxes.empty());
}

TEST(CommandLine, ArgumentTextJoinsWithSingleSpaces) {
    const char* argv[] = {"qirvel", "--dev:ZXDSL", "831--reboot"};
    EXPECT_EQ(argumentText(3, argv), "--dev:ZXDSL 831--reboot");
    EXPECT_EQ(argumentText(1, argv), "");
}

}  // namespace
}  // namespace qirvel::testing
