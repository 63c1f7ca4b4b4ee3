// SPDX-License-Identifier: GPL-3.0-or-later
// Tests for reading the model name from "/info.html" and for the two failure reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fakes.h"
#include "modem/model_detection.h"

namespace qirvel {
namespace {

using testing::ShownBox;

std::string infoRow(const std::string& label, const std::string& value) {
    return "<tr><td>" + label + "</td><td>" + value + "</td></tr>\n";
}

std::string infoPage(const std::string& rows) {
    return "<html><body><table>\n" + infoRow("Uptime:", "0:12:04") + rows + "</table></body></html>\n";
}

const std::string kRefusedPage =
    "<html><head><title>401 Unauthorized</title></head><body>Authorization required</body></html>";

const std::string kNoAnswerText =
    "По указанному адресу модем не найден или не настроены параметры TCP/IP (см. Инструкцию по "
    "подключению)";
const std::string kRefusedText =
    "Указан неверный пароль доступа в настройки модема. Щелкните по значку ЗТЕ справа чтобы изменить "
    "этот пароль!";

class ModelDetectionTest : public ::testing::Test {
protected:
    ModelDetectionTest() { test.state.model = "old"; }

    testing::FakeModem test;
    testing::FakeMainView view;
};

struct Operation {
    const char* name;
    // True when the modem answered with its page; a model found becomes the state's.
    std::function<bool(testing::FakeModem&, testing::FakeMainView&)> run;
    bool acceptsSoftwareVersion;
};

void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

const Operation kDetectModel{"detectModel",
                             [](testing::FakeModem& test, testing::FakeMainView&) {
                                 const ModelReading reading =
                                     detectModel(test.link(), test.toolkit, test.tables.infoTable);
                                 if (reading.model) test.state.model = *reading.model;
                                 return reading.reply == PageReply::Answered;
                             },
                             true};
const Operation kRefreshModel{"refreshModel",
                              [](testing::FakeModem& test, testing::FakeMainView& view) {
                                  return refreshModel(test.link(), view, test.tables.infoTable, test.state) ==
                                         PageReply::Answered;
                              },
                              false};

struct RowCase {
    const char* name;
    std::string rows;
    std::string detectedDevice;  // after detectModel
    std::string firmwareDevice;  // after refreshModel
};

class ModelRowTest : public ModelDetectionTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ModelRowTest, TakesTheNameFromTheLastMatchingRow) {
    test.http.answer("/info.html", infoPage(GetParam().rows));
    for (const auto& [operation, expected] :
         {std::pair{kDetectModel, GetParam().detectedDevice}, std::pair{kRefreshModel, GetParam().firmwareDevice}}) {
        test.state.model = "old";
        EXPECT_TRUE(operation.run(test, view)) << operation.name;
        EXPECT_EQ(test.state.model, expected) << operation.name;
    }
    EXPECT_TRUE(test.toolkit.boxes.empty());
    EXPECT_EQ(test.http.paths(), (std::vector<std::string>{"/info.html", "/info.html"}));
}

INSTANTIATE_TEST_SUITE_P(
    InfoPages, ModelRowTest,
    ::testing::Values(
        RowCase{"FirmwareForBoth", infoRow("Firmware Version:", "ZXDSL 531BIIV2.1.0"), "ZXDSL 531BII", "ZXDSL 531BII"},
        RowCase{"FirmwareAnyCase", infoRow("FIRMWARE", "ZXDSL 831CIIV3"), "ZXDSL 831CII", "ZXDSL 831CII"},
        RowCase{"SoftwareVersionOnlyForDetect", infoRow("Software Version:", "ZXDSL 831AIIV1.0"), "ZXDSL 831AII",
                "old"},
        RowCase{"SoftwareVersionAnyCase", infoRow("software version:", "ZXDSL 831V9"), "ZXDSL 831", "old"},
        RowCase{"SmallVDoesNotCut", infoRow("Firmware", "ZXDSL 831v2.0"), "ZXDSL 831v2.0", "ZXDSL 831v2.0"},
        RowCase{"FirstCapitalVCuts", infoRow("Firmware", "ZXDSL 831 V1 V2"), "ZXDSL 831 ", "ZXDSL 831 "},
        RowCase{"LaterMatchWins", infoRow("Firmware Version:", "ZXDSL 531BIIV2") + infoRow("firmware", "ZXDSL 831V1"),
                "ZXDSL 831", "ZXDSL 831"},
        RowCase{"EmptySecondCellEmptiesDevice", infoRow("Firmware Version:", ""), "", ""},
        RowCase{"NoMatchLeavesDevice", infoRow("Serial:", "ZX123V4"), "old", "old"},
        // A page must not smuggle line breaks (or other control bytes) into the model name:
        // it ends up in the settings file, one key per line.
        RowCase{"LineBreakCuts", infoRow("Firmware", "ZXDSL 531BII\ndeviceip=10.0.0.9\nupasswd=x"), "ZXDSL 531BII",
                "ZXDSL 531BII"},
        RowCase{"CarriageReturnCuts", infoRow("Firmware", "ZXDSL 831\rdevice=x"), "ZXDSL 831", "ZXDSL 831"},
        RowCase{"TabCuts", infoRow("Firmware", "ZXDSL 831\tx"), "ZXDSL 831", "ZXDSL 831"},
        RowCase{"DeleteCuts",
                infoRow("Firmware",
                        "ZXDSL 831\x7f"
                        "CII"),
                "ZXDSL 831", "ZXDSL 831"},
        RowCase{"ControlAfterTheVersionChangesNothing", infoRow("Firmware", "ZXDSL 831AIIV1\nx"), "ZXDSL 831AII",
                "ZXDSL 831AII"},
        RowCase{"LeadingLineBreakLeavesNothing", infoRow("Firmware", "\nZXDSL 831V1"), "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelDetectionTest, RefreshShowsEachMatchInTheModelLabel) {
    test.http.answer("/info.html", infoPage(infoRow("Firmware Version:", "ZXDSL 831CIIV2")));
    kRefreshModel.run(test, view);
    EXPECT_EQ(view.modelLabel, "ZXDSL 831CII");
    EXPECT_TRUE(view.infoHistory.empty());
}

TEST_F(ModelDetectionTest, NoMatchLeavesTheModelLabel) {
    test.http.answer("/info.html", infoPage(""));
    kRefreshModel.run(test, view);
    EXPECT_EQ(view.modelLabel, ".");
}

const ShownBox kRefusedBox{kRefusedText, "Ошибка доступа", MsgIcon::Exclamation, MsgButtons::Ok};

class FailureTest : public ModelDetectionTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(FailureTest, NoAnswerShowsTheErrorBox) {
    EXPECT_FALSE(GetParam().run(test, view));
    EXPECT_EQ(test.toolkit.boxes, (std::vector<ShownBox>{{kNoAnswerText, "Ошибка", MsgIcon::Error, MsgButtons::Ok}}));
    EXPECT_EQ(test.state.model, "old");
}

TEST_P(FailureTest, RefusedPasswordShowsTheAccessBox) {
    test.http.answer("/info.html", kRefusedPage, 401);
    EXPECT_FALSE(GetParam().run(test, view));
    EXPECT_EQ(test.toolkit.boxes, std::vector<ShownBox>{kRefusedBox});
    EXPECT_EQ(test.state.model, "old");
}

TEST_P(FailureTest, RefusedEvenWithAFirmwareRowKeepsTheDevice) {
    test.http.answer("/info.html", infoPage(infoRow("Firmware", "ZXDSL 831V1 unauthorized")));
    EXPECT_FALSE(GetParam().run(test, view));
    EXPECT_EQ(test.state.model, "old");
}

// A refusal is a refusal even when the modem sends no page with it.
TEST_P(FailureTest, RefusalWithAnEmptyBodyIsARefusal) {
    test.http.answer("/info.html", "", 401);
    EXPECT_FALSE(GetParam().run(test, view));
    EXPECT_EQ(test.toolkit.boxes, std::vector<ShownBox>{kRefusedBox});
    EXPECT_EQ(test.state.model, "old");
}

TEST_P(FailureTest, RefusalWithoutTheWordIsStillARefusal) {
    test.http.answer("/info.html", infoPage(infoRow("Firmware", "ZXDSL 831V1")), 401);
    EXPECT_FALSE(GetParam().run(test, view));
    ASSERT_EQ(test.toolkit.boxes.size(), 1u);
    EXPECT_EQ(test.toolkit.boxes[0].title, "Ошибка доступа");
    EXPECT_EQ(test.state.model, "old");
}

INSTANTIATE_TEST_SUITE_P(Operations, FailureTest, ::testing::Values(kDetectModel),
                         [](const auto& info) { return std::string(info.param.name); });

// The silent refresh of the traffic meter: the same refusals, and it leaves telling to its caller.
struct RefreshFailureCase {
    const char* name;
    std::string body;
    int status;
    PageReply reply;
};

class RefreshFailureTest : public ModelDetectionTest, public ::testing::WithParamInterface<RefreshFailureCase> {};

TEST_P(RefreshFailureTest, KeepsTheModelAndShowsNothing) {
    if (GetParam().status != 0) test.http.answer("/info.html", GetParam().body, GetParam().status);
    EXPECT_EQ(refreshModel(test.link(), view, test.tables.infoTable, test.state), GetParam().reply);
    EXPECT_EQ(test.state.model, "old");
    EXPECT_EQ(view.modelLabel, ".");
    EXPECT_TRUE(view.infoHistory.empty());
    EXPECT_TRUE(test.toolkit.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Replies, RefreshFailureTest,
                         ::testing::Values(RefreshFailureCase{"NoAnswer", "", 0, PageReply::NoAnswer},
                                           RefreshFailureCase{"Refused", kRefusedPage, 401, PageReply::Refused},
                                           RefreshFailureCase{"RefusedWithAnEmptyBody", "", 401, PageReply::Refused},
                                           RefreshFailureCase{"RefusedWithAFirmwareRow",
                                                              infoPage(infoRow("Firmware", "ZXDSL 831V1")), 401,
                                                              PageReply::Refused}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrongPasswordReport, NamesTheUserButMasksThePassword) {
    AppState state;
    state.adminUser = "admin";
    state.adminPassword = "vusto";
    EXPECT_EQ(wrongPasswordReport(state),
              "!!! Неправильный пароль.\r\nВы пытались войти как 'admin' с паролем '*****'\r\n\r\n"
              "Щелкните по значку ЗТЕ справа чтобы изменить сохраненный логин и пароль!");
}

TEST(WrongPasswordReport, MaskCountsCharactersNotBytes) {
    AppState state;
    state.adminPassword = "пароль";
    EXPECT_NE(wrongPasswordReport(state).find("с паролем '******'"), std::string::npos) << wrongPasswordReport(state);
}

TEST_F(ModelDetectionTest, DetectModelWritesNoInformationArea) {
    kDetectModel.run(test, view);
    test.http.answer("/info.html", kRefusedPage, 401);
    kDetectModel.run(test, view);
    EXPECT_TRUE(view.infoHistory.empty());
    EXPECT_EQ(view.modelLabel, ".");
}

}  // namespace
}  // namespace qirvel
