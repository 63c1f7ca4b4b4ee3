// SPDX-License-Identifier: GPL-3.0-or-later
// Relogin, reboot and line reset: requests per model, the questions asked and the texts left.
#include <gtest/gtest.h>

#include "fakes.h"
#include "modem/maintenance.h"
#include "adapters/curl/curl_transport.h"
#include "raw_server.h"

namespace qirvel::testing {
namespace {

const std::string kSuccess =
    "Отсоединение успешно.\r\nНажмите кнопку 'СОСТОЯНИЕ ПОДКЛЮЧЕНИЯ' чтобы узнать ваш новый IP адрес.";

TEST(Relogin, AskedAndAnsweredYes) {
    FakeModem test;
    FakeMainView view;
    test.http.answer("/disconnect.cgi", "ok");
    test.http.answer("/disconnect.html", "ok");
    relogin(test.link(), test.toolkit, view);
    EXPECT_EQ(test.toolkit.boxes, (std::vector<ShownBox>{{"Сейчас произойдет ОТКЛЮЧЕНИЕ от сети Интернет. Продолжить?",
                                                          "Релогин", MsgIcon::Exclamation, MsgButtons::YesNo}}));
    EXPECT_EQ(test.http.paths(), (std::vector<std::string>{"/disconnect.cgi", "/disconnect.html"}));
    for (const auto& call : test.http.calls) EXPECT_EQ(call.readLimit, 1);
    EXPECT_EQ(view.infoHistory, (std::vector<std::string>{"Отключение от сети Интернет... Подождите...", kSuccess}));
    EXPECT_EQ(test.toolkit.processEventsCount, 1);
}

// Each model knows one of the two pages; the other answers 404.
TEST(Relogin, OneAnsweringPageIsEnough) {
    FakeModem test;
    FakeMainView view;
    test.http.answer("/disconnect.cgi", "ok");
    test.http.answer("/disconnect.html", "", 404);
    relogin(test.link(), test.toolkit, view);
    EXPECT_EQ(view.info, kSuccess);
}

struct FailureCase {
    const char* name;
    int status;  // 0: no answer at all
    std::string text;
};

class ReloginFailure : public ::testing::TestWithParam<FailureCase> {};

// A relogin that reached nothing must not claim that it disconnected.
TEST_P(ReloginFailure, ReportedInsteadOfSuccess) {
    FakeModem test;
    FakeMainView view;
    if (GetParam().status != 0) {
        test.http.answer("/disconnect.cgi", "401 Unauthorized", GetParam().status);
        test.http.answer("/disconnect.html", "401 Unauthorized", GetParam().status);
    }
    relogin(test.link(), test.toolkit, view);
    EXPECT_EQ(test.http.calls.size(), 2u);
    EXPECT_EQ(view.info, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReloginFailure,
                         ::testing::Values(FailureCase{"NoAnswer", 0, kSilentModemInfo},
                                           FailureCase{"Refused", 401, kRefusedAdminInfo},
                                           FailureCase{"UnknownPages", 404, "!!! Модем не выполнил команду."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Maintenance, AnsweringNoSendsNothing) {
    FakeModem test;
    FakeMainView view;
    view.info = "before";
    test.toolkit.setNextAnswer(MsgAnswer::No);
    relogin(test.link(), test.toolkit, view);
    test.toolkit.setNextAnswer(MsgAnswer::No);
    reboot(test.link(), test.toolkit, view);
    EXPECT_TRUE(test.http.calls.empty());
    EXPECT_EQ(view.info, "before");
    EXPECT_TRUE(view.notices.empty());
    ASSERT_EQ(test.toolkit.boxes.size(), 2u);
    EXPECT_EQ(test.toolkit.boxes[1],
              (ShownBox{"Вы действительно хотите перезагрузить модем? Все не сохраненные данные будут уничтожены!",
                        "Перезагрузка модема", MsgIcon::Exclamation, MsgButtons::YesNo}));
}

struct RebootCase {
    const char* model;
    const char* path;
};

class RebootPath : public ::testing::TestWithParam<RebootCase> {};

TEST_P(RebootPath, ChosenByModel) {
    FakeModem test;
    FakeMainView view;
    test.state.model = GetParam().model;
    test.http.answer(GetParam().path, "rebooting");
    reboot(test.link(), test.toolkit, view);
    ASSERT_EQ(test.http.calls.size(), 1u);
    EXPECT_EQ(test.http.calls[0].path, GetParam().path);
    EXPECT_EQ(test.http.calls[0].readLimit, 0);
    EXPECT_EQ(view.notices, std::vector<bool>{false});
    EXPECT_EQ(test.toolkit.boxes.size(), 1u) << "the question only";
    EXPECT_EQ(test.toolkit.processEventsCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, RebootPath,
                         ::testing::Values(RebootCase{"ZXDSL 831CII", "/rebootinfo.cgi"},
                                           RebootCase{"ZXDSL 831", "/rebootinfo.cgi"},
                                           RebootCase{"ZXDSL 531BII", "/clear.html"},
                                           RebootCase{"ZXDSL 831AII", "/clear.html"},
                                           RebootCase{"ZXDSL 831C", "/clear.html"}, RebootCase{"", "/clear.html"}));

TEST(Reboot, UnansweredKeepsTheNoticeAndSaysWhy) {
    FakeModem test;
    FakeMainView view;
    reboot(test.link(), test.toolkit, view);
    EXPECT_TRUE(view.notices.empty());
    EXPECT_EQ(view.info, kSilentModemInfo);
}

// The modem starts rebooting before it answers: the connection breaks after the request
// went out. The reboot was taken.
TEST_P(RebootPath, AnswerCutAfterSendingCountsAsTaken) {
    FakeModem test;
    FakeMainView view;
    view.info = "before";
    test.state.model = GetParam().model;
    test.http.cutAfterSending(GetParam().path);
    reboot(test.link(), test.toolkit, view);
    EXPECT_EQ(test.http.paths(), std::vector<std::string>{GetParam().path});
    EXPECT_EQ(view.notices, std::vector<bool>{false});
    EXPECT_EQ(view.info, "before");
}

struct RebootPeerCase {
    const char* name;
    RawServer::Behaviour behaviour;
};

class RebootOverTheWire : public ::testing::TestWithParam<RebootPeerCase> {};

// Over the real HTTP client: the peer reads the reboot request, then drops the connection.
TEST_P(RebootOverTheWire, CutAnswerHidesTheNotice) {
    RawServer server;
    server.setBehaviour(GetParam().behaviour);
    FakeModem test;
    CurlTransport http(2000, 3000);
    test.state.modemAddress = server.address();
    test.state.model = "ZXDSL 831";
    FakeMainView view;
    view.info = "before";
    reboot(ModemLink(test.state, http), test.toolkit, view);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("GET /rebootinfo.cgi HTTP/1.0\r\n", 0), 0u);
    EXPECT_EQ(view.notices, std::vector<bool>{false});
    EXPECT_EQ(view.info, "before");
}

INSTANTIATE_TEST_SUITE_P(Peers, RebootOverTheWire,
                         ::testing::Values(RebootPeerCase{"Closed", RawServer::Behaviour::Close},
                                           RebootPeerCase{"Reset", RawServer::Behaviour::Reset}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reboot, NothingListeningKeepsTheNotice) {
    FakeModem test;
    CurlTransport http(2000, 3000);
    FakeMainView view;
    reboot(ModemLink(test.state, http), test.toolkit, view);  // the test state's address: loopback port 9
    EXPECT_TRUE(view.notices.empty());
    EXPECT_EQ(view.info, kSilentModemInfo);
}

TEST(Maintenance, SilentCommandsTouchNoWindow) {
    FakeModem test;
    reloginSilently(test.link(), test.toolkit);
    rebootSilently(test.link());
    EXPECT_EQ(test.http.paths(), (std::vector<std::string>{"/disconnect.cgi", "/disconnect.html", "/clear.html"}));
    EXPECT_TRUE(test.toolkit.boxes.empty());
    EXPECT_EQ(test.toolkit.processEventsCount, 1) << "the selection window is painted before the relogin";
}

TEST(ResetDsl, OneWholeRead) {
    FakeModem test;
    resetDslLine(test.link());
    ASSERT_EQ(test.http.calls.size(), 1u);
    EXPECT_EQ(test.http.calls[0].path, "/adslcfg.cgi?adslDisable=0&adslFlag=134217855");
    EXPECT_EQ(test.http.calls[0].readLimit, 0);
    EXPECT_EQ(test.http.calls[0].verb, "GET");
    EXPECT_EQ(test.http.calls[0].version, "HTTP/1.0");
    EXPECT_EQ(test.http.calls[0].user, "admin");
    EXPECT_EQ(test.http.calls[0].password, "vusto");
}

}  // namespace
}  // namespace qirvel::testing
