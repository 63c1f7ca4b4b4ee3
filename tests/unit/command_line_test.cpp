// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: which actions an argument text runs, in which order.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/command_line.h"
#include "fakes.h"
#include "modem/model_traits.h"

namespace qirvel::testing {
namespace {

// Records the selection window's part in the actions among the requests sent; it offers the
// listed models, as the window does.
class RecordingSelection : public SelectionView {
public:
    explicit RecordingSelection(std::vector<std::string>& events, AppState& state) : events_(events), state_(state) {}
    bool selectByText(const std::string& text) override {
        events_.push_back("select " + text);
        const auto listed = listedModels();
        if (std::find(listed.begin(), listed.end(), text) == listed.end()) return false;
        selected_ = text;
        return true;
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

constexpr char kOutsideTheList[] =
    "note dev:ZXDSL 831C: the model list holds no such model (ZXDSL 531BII, ZXDSL 831AII, ZXDSL 831CII, "
    "ZXDSL 831); the token changes nothing";
constexpr char kBlankBefore831[] =
    "note dev: ZXDSL 831: the model list holds no such model (ZXDSL 531BII, ZXDSL 831AII, ZXDSL 831CII, "
    "ZXDSL 831); the token changes nothing";
constexpr char kBlankOnly[] =
    "note dev: : the model list holds no such model (ZXDSL 531BII, ZXDSL 831AII, ZXDSL 831CII, ZXDSL 831); "
    "the token changes nothing";

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, RunsTheActionsInOrder) {
    FakeModem test;
    std::vector<std::string> events;
    test.http.onSend = [&](const HttpCall& call) { events.push_back(call.path); };
    RecordingSelection selection(events, test.state);
    test.toolkit.onProcessEvents = [] {};
    executeCommandLine(GetParam().arguments, test.link(), test.toolkit, selection,
                       [&](const std::string& note) { events.push_back("note " + note); });
    if (test.toolkit.endCount > 0) events.push_back("end");
    EXPECT_EQ(events, GetParam().events);
    EXPECT_TRUE(test.toolkit.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, CommandLine,
    ::testing::Values(
        CommandCase{
            "DevRebootExit", "--dev:ZXDSL 831--reboot--exit", {"select ZXDSL 831", "next", "/rebootinfo.cgi", "end"}},
        CommandCase{"ModelOutsideTheListChangesNothing",
                    "--dev:ZXDSL 831--dev:ZXDSL 831C--reboot",
                    {"select ZXDSL 831", "next", "select ZXDSL 831C", kOutsideTheList, "/rebootinfo.cgi"}},
        CommandCase{"BareWordIsAToken", "reboot", {"/clear.html"}},
        CommandCase{"BlankBeforeSeparatorTrimmed",
                    "--relogin --reboot",
                    {"/disconnect.cgi", "/disconnect.html", "/clear.html"}},
        CommandCase{"KeysAreCaseSensitive", "--RELOGIN--update:1", {}},
        CommandCase{"ExitStopsReading", "--exit--reboot", {"end"}},
        CommandCase{"ResetLine", "--resetdsl", {"/adslcfg.cgi?adslDisable=0&adslFlag=134217855"}},
        CommandCase{"BlankAfterColonStaysInValue", "--dev: ZXDSL 831", {"select  ZXDSL 831", kBlankBefore831}},
        CommandCase{"ThirdPieceDropped", "--dev:ZXDSL 831:extra", {"select ZXDSL 831", "next"}},
        CommandCase{"DevWithoutValueSkipped", "--dev--relogin", {"/disconnect.cgi", "/disconnect.html"}},
        CommandCase{"DevWithEmptyValueSkipped", "--dev:--relogin--dev: ", {"/disconnect.cgi", "/disconnect.html",
                                                                          "select  ", kBlankOnly}},
        CommandCase{"EmptyText", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, SilentActionsTouchNoWindow) {
    FakeModem test;
    std::vector<std::string> events;
    RecordingSelection selection(events, test.state);
    // The relogin still lets pending events run before its requests.
    executeCommandLine("--relogin", test.link(), test.toolkit, selection, [](const std::string&) {});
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
