// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge-mode dial-up step: where the entry goes, what the user is asked and told, and the
// network connections folder after it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialup/dial_up.h"
#include "dialup/pppoe_connection.h"
#include "dialup/ras_entry.h"
#include "fakes.h"

namespace qirvel::testing {
namespace {

using Outcome = PutConnectionResult::Outcome;

const std::string kPhoneBook = "/home/user/.config/qirvel/rasphone.pbk";
const std::string kByHand =
    "Создайте его вручную в настройках сети (nm-connection-editor): тип PPPoE, имя ЛОРВА-ZTE, логин из договора.";
const ShownBox kSkipped{"Подключение ЛОРВА-ZTE не создано.\r\n" + kByHand, "Подключение ЛОРВА-ZTE",
                        MsgIcon::Exclamation, MsgButtons::Ok};
const ShownBox kRefused{
    "Не удалось создать подключение ЛОРВА-ZTE в NetworkManager:\r\n"
    "org.freedesktop.NetworkManager.Settings.PermissionDenied: Insufficient privileges.\r\n" +
        kByHand,
    "Ошибка", MsgIcon::Error, MsgButtons::Ok};
const ShownBox kInFile{
    "NetworkManager не отвечает, подключение ЛОРВА-ZTE в систему не добавлено.\r\n"
    "Его параметры записаны в файл /home/user/.config/qirvel/rasphone.pbk.",
    "Подключение ЛОРВА-ZTE", MsgIcon::Exclamation, MsgButtons::Ok};
const ShownBox kFileFailed{
    "NetworkManager не отвечает, подключение ЛОРВА-ZTE в систему не добавлено.\r\n"
    "Записать его параметры в файл /home/user/.config/qirvel/rasphone.pbk не удалось.",
    "Ошибка", MsgIcon::Error, MsgButtons::Ok};
const ShownBox kOtherLeft{
    "В NetworkManager есть и другое подключение с именем ЛОРВА-ZTE (тип 802-3-ethernet).\r\n"
    "Программа изменяет только подключения PPPoE и оставила его как было.",
    "Подключение ЛОРВА-ZTE", MsgIcon::Exclamation, MsgButtons::Ok};
const ShownBox kOthersLeft{
    "В NetworkManager есть и другие подключения с именем ЛОРВА-ZTE (типы 802-3-ethernet, vpn).\r\n"
    "Программа изменяет только подключения PPPoE и оставила их как были.",
    "Подключение ЛОРВА-ZTE", MsgIcon::Exclamation, MsgButtons::Ok};
const ShownBox kNoFolderProgram{
    "Программа nm-connection-editor не найдена, окно сетевых подключений не открыто.\r\n"
    "Откройте подключения вручную: настройки системы, раздел «Сеть».",
    "Сетевые подключения", MsgIcon::Exclamation, MsgButtons::Ok};

class DialUpStep : public ::testing::Test {
protected:
    DialUpStep() { computer.ras.path = kPhoneBook; }
    void prepare(const std::string& login) { prepareDialUp(computer.dialUp(toolkit), login); }

    FakeComputer computer;
    ScriptedToolkit toolkit;
};

struct EntryCase {
    const char* name;
    bool managerAnswers;
    PutConnectionResult put;
    int32_t fileWrite;                          // what the phone book answers to the write
    std::string login;                          // the login box's text, as the workflow hands it on
    std::optional<std::string> typed;           // the input box's answer, when it is asked
    std::optional<std::string> connectionUser;  // the user name of the one put tried, when there is one
    bool fileWritten;
    std::vector<ShownBox> boxes;
    std::string folderAt;  // the uuid the folder is opened at, empty for its list
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

const PutConnectionResult kCreated{Outcome::Created, {}, kFakeConnectionUuid};
const PutConnectionResult kDenied{Outcome::Failed,
                                  "org.freedesktop.NetworkManager.Settings.PermissionDenied: Insufficient privileges."};

const EntryCase kEntryCases[] = {
    {"ManagerTakesTheTypedLogin",
     true,
     kCreated,
     0,
     "ppp1234567@kvt",
     std::nullopt,
     "ppp1234567@kvt",
     false,
     {},
     kFakeConnectionUuid},
    {"AReplacedConnectionIsSaidNoMoreThanANewOne",
     true,
     {Outcome::Replaced, {}, "0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10"},
     0,
     "ppp1234567@kvt",
     std::nullopt,
     "ppp1234567@kvt",
     false,
     {},
     "0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10"},
    {"OtherTypeOfThatNameIsSaid",
     true,
     {Outcome::Created, {}, kFakeConnectionUuid, {"802-3-ethernet"}},
     0,
     "ppp1234567@kvt",
     std::nullopt,
     "ppp1234567@kvt",
     false,
     {kOtherLeft},
     kFakeConnectionUuid},
    {"OtherTypesOfThatNameAreSaidBesideAReplacedOne",
     true,
     {Outcome::Replaced, {}, kFakeConnectionUuid, {"802-3-ethernet", "vpn"}},
     0,
     "ppp1234567@kvt",
     std::nullopt,
     "ppp1234567@kvt",
     false,
     {kOthersLeft},
     kFakeConnectionUuid},
    {"EmptyLoginBoxAsksOnceAndTrims",
     true,
     kCreated,
     0,
     "",
     "  ivanov@lorva ",
     "ivanov@lorva",
     false,
     {},
     kFakeConnectionUuid},
    {"CancelledAskSkipsTheConnection", true, kCreated, 0, "", "", std::nullopt, false, {kSkipped}, ""},
    {"BlankAnswerSkipsTheConnection", true, kCreated, 0, "", "   ", std::nullopt, false, {kSkipped}, ""},
    {"RefusedPutIsSaidAndNoFileStandsIn",
     true,
     kDenied,
     0,
     "ppp1234567@kvt",
     std::nullopt,
     "ppp1234567@kvt",
     false,
     {kRefused},
     ""},
    // Without a manager no login is needed: the file's entry asks for it when dialled.
    {"NoManagerWritesTheFileAndSaysWhere", false, kCreated, 0, "", std::nullopt, std::nullopt, true, {kInFile}, ""},
    // With a login at hand the put is what finds no manager.
    {"NoManagerFoundByThePutWritesTheFile",
     false,
     kCreated,
     0,
     "ppp1234567@kvt",
     std::nullopt,
     "ppp1234567@kvt",
     true,
     {kInFile},
     ""},
    {"NoManagerAndAFileThatCannotBeWritten",
     false,
     kCreated,
     kRasErrorCannotWritePhoneBook,
     "ppp1234567@kvt",
     std::nullopt,
     "ppp1234567@kvt",
     true,
     {kFileFailed},
     ""},
    // The manager answered before the login was asked and was gone by the put.
    {"ManagerGoneByThePutWritesTheFile",
     true,
     {Outcome::Absent, "org.freedesktop.DBus.Error.ServiceUnknown: The name is not activatable"},
     0,
     "",
     "ivanov@lorva",
     "ivanov@lorva",
     true,
     {kInFile},
     ""},
};

class EntryKept : public DialUpStep, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryKept, WhereTheEntryGoesAndWhatIsSaid) {
    const EntryCase& c = GetParam();
    computer.networkManager.answers = c.managerAnswers;
    computer.networkManager.result = c.put;
    computer.ras.writeResult = c.fileWrite;
    if (c.typed) toolkit.setNextInput(*c.typed);

    prepare(c.login);

    ASSERT_EQ(toolkit.inputsShown.size(), c.typed ? 1u : 0u);
    if (c.typed) {
        EXPECT_EQ(toolkit.inputsShown[0].prompt, "Введите логин для подключения к Интернету (он указан в договоре):");
        EXPECT_EQ(toolkit.inputsShown[0].title, "Подключение ЛОРВА-ZTE");
        EXPECT_EQ(toolkit.inputsShown[0].preset, "");
    }
    if (c.connectionUser) {
        // The entry the phone book would get, said as a connection, under the login.
        ASSERT_EQ(computer.networkManager.puts.size(), 1u);
        EXPECT_EQ(computer.networkManager.puts[0],
                  *pppoeConnectionFor("ЛОРВА-ZTE", providerRasEntry(), *c.connectionUser));
    } else {
        EXPECT_TRUE(computer.networkManager.puts.empty());
    }
    ASSERT_EQ(computer.ras.writes.size(), c.fileWritten ? 1u : 0u);
    if (c.fileWritten) {
        // In the phone book's code page: UTF-8 on Linux, the ANSI code page on Windows.
        EXPECT_EQ(computer.ras.writes[0].name, toPhoneBookCodePage("ЛОРВА-ZTE"));
    }
    EXPECT_EQ(toolkit.boxes, c.boxes);
    // Whatever became of the entry, the folder opens, at the manager's connection when there
    // is one, and the entry is shown in the folder's window.
    ASSERT_EQ(computer.folder.opened.size(), 1u);
    EXPECT_EQ(computer.folder.opened[0].connectionUuid, c.folderAt);
    EXPECT_EQ(computer.folder.opened[0].entryName, "ЛОРВА-ZTE");
    EXPECT_EQ(computer.folder.entriesShown, std::vector<WindowId>{FakeConnectionsFolder::kWindow});
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryKept, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialUpStep, TheEntryIsKeptBeforeTheFolderOpens) {
    std::size_t startedAtPut = 99;
    computer.networkManager.onPut = [&](const PppoeConnection&) { startedAtPut = computer.folder.opened.size(); };
    prepare("ppp1234567@kvt");
    EXPECT_EQ(startedAtPut, 0u);
    EXPECT_EQ(computer.folder.opened.size(), 1u);
}

// Every question to the manager is a round trip to another process: with a login at hand the
// put alone says whether a manager answers.
TEST_F(DialUpStep, WithALoginTheManagerIsNotAskedBeforeThePut) {
    prepare("ppp1234567@kvt");
    EXPECT_EQ(computer.networkManager.availabilityChecks, 0);
    EXPECT_EQ(computer.networkManager.puts.size(), 1u);
}

// Windows keeps the entry in the system's own phone book, which has no path: the entry is where
// the system's dial-up finds it, and nothing about a missing network manager is said.
TEST_F(DialUpStep, AnEntryInTheSystemsPhoneBookIsKeptWithoutABox) {
    computer.ras.path.clear();
    computer.networkManager.answers = false;
    prepare("");
    EXPECT_EQ(computer.ras.writes.size(), 1u);
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(computer.folder.opened.size(), 1u);
}

// A refusal of the system's own phone book says so in the system's words: no network manager,
// no file, and the folder that opens next is where the entry can be made by hand.
struct SystemBookCase {
    const char* name;
    std::string login;
    int32_t sizeQuery;
    int32_t write;
    std::vector<ShownBox> boxes;
};

void PrintTo(const SystemBookCase& c, std::ostream* out) { *out << c.name; }

ShownBox systemBookRefused(int32_t status) {
    return {"Не удалось записать подключение ЛОРВА-ZTE в телефонную книгу Windows (код ошибки " +
                std::to_string(status) +
                ").\r\nСоздайте его вручную в окне «Сетевые подключения»: высокоскоростное подключение (PPPoE), "
                "имя ЛОРВА-ZTE, логин из договора.",
            "Ошибка", MsgIcon::Error, MsgButtons::Ok};
}

const SystemBookCase kSystemBookCases[] = {
    {"KeptSaysNothing", "", kRasErrorBufferTooSmall, 0, {}},
    {"KeptUnderALoginSaysNothing", "ppp1234567@kvt", kRasErrorBufferTooSmall, 0, {}},
    {"RefusedWriteIsSaidWithItsCode",
     "",
     kRasErrorBufferTooSmall,
     kRasErrorCannotWritePhoneBook,
     {systemBookRefused(kRasErrorCannotWritePhoneBook)}},
    // With a login the put to the absent manager comes first; what is said is the same.
    {"RefusedWriteUnderALogin",
     "ppp1234567@kvt",
     kRasErrorBufferTooSmall,
     kRasErrorCannotWritePhoneBook,
     {systemBookRefused(kRasErrorCannotWritePhoneBook)}},
    {"UnopenedBookIsSaidWithItsCode",
     "",
     kRasErrorCannotOpenPhoneBook,
     0,
     {systemBookRefused(kRasErrorCannotOpenPhoneBook)}},
};

class SystemPhoneBook : public DialUpStep, public ::testing::WithParamInterface<SystemBookCase> {};

TEST_P(SystemPhoneBook, OnlyARefusalIsSaid) {
    const SystemBookCase& c = GetParam();
    computer.ras.path.clear();
    computer.ras.queryResult = c.sizeQuery;
    computer.ras.writeResult = c.write;
    computer.networkManager.answers = false;
    prepare(c.login);
    EXPECT_EQ(toolkit.boxes, c.boxes);
    EXPECT_TRUE(toolkit.inputsShown.empty());
    // The folder opens all the same, and the entry is shown in it.
    ASSERT_EQ(computer.folder.opened.size(), 1u);
    EXPECT_EQ(computer.folder.entriesShown, std::vector<WindowId>{FakeConnectionsFolder::kWindow});
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemPhoneBook, ::testing::ValuesIn(kSystemBookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialUpStep, ManagerThatStopsAnsweringAfterTheCheckIsAnError) {
    computer.networkManager.result = {Outcome::Failed, "org.freedesktop.DBus.Error.NoReply: Did not receive a reply."};
    prepare("ppp1234567@kvt");
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, "Ошибка");
    EXPECT_NE(toolkit.boxes[0].text.find("org.freedesktop.DBus.Error.NoReply"), std::string::npos);
    EXPECT_TRUE(computer.ras.writes.empty());
}

// The program that shows the folder cannot appear between two configures of one run: said
// once, and no wait for a window that nothing was started to show.
TEST_F(DialUpStep, MissingFolderProgramIsSaidOnceAndNotWaitedFor) {
    computer.folder.starts = false;
    for (int configure = 0; configure < 3; ++configure) {
        SCOPED_TRACE(configure);
        prepare("ppp1234567@kvt");
        EXPECT_EQ(computer.networkManager.puts.size(), static_cast<std::size_t>(configure + 1));
    }
    EXPECT_EQ(toolkit.boxes, std::vector<ShownBox>{kNoFolderProgram});
    EXPECT_EQ(computer.folder.opened.size(), 3u);
    EXPECT_EQ(computer.clock.slept.count(), 0);
    EXPECT_EQ(computer.folder.looks, 0);
    EXPECT_TRUE(computer.folder.entriesShown.empty());
}

TEST_F(DialUpStep, MissingFolderProgramIsSaidAfterWhatBecameOfTheEntry) {
    computer.folder.starts = false;
    computer.networkManager.answers = false;
    prepare("");
    EXPECT_EQ(toolkit.boxes, (std::vector<ShownBox>{kInFile, kNoFolderProgram}));
}

}  // namespace
}  // namespace qirvel::testing
