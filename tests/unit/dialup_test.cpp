// SPDX-License-Identifier: GPL-3.0-or-later
// The dial-up side: entry images, phone book, network folder, probes and local tool starters.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "base/host_names.h"
#include "dialup/network_folder.h"
#include "dialup/probes.h"
#include "dialup/ras_entry.h"
#include "fakes.h"
#include "platform/posix/posix_process_starter.h"
#include "platform/posix/ras_phonebook.h"
#include "platform/posix/x11_window_lookup.h"
#include "processes.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

constexpr uint32_t kProviderOptions = 0x3D0D0310;

uint32_t numberAt(const std::vector<uint8_t>& image, std::size_t offset) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(image.at(offset + i)) << (8 * i);
    return value;
}

std::string textAt(const std::vector<uint8_t>& image, std::size_t offset) {
    std::string text;
    while (image.at(offset) != 0) text += static_cast<char>(image[offset++]);
    return text;
}

// Distinct non-zero values everywhere, so a field that lands in the wrong place shows.
RasEntryRecord everyFieldSet() {
    RasEntryRecord record;
    record.dwSize = 12345;  // must never reach the image
    record.dwfOptions = kProviderOptions;
    record.dwCountryID = 7;
    record.dwCountryCode = 8;
    record.szAreaCode = "495";
    record.szLocalPhoneNumber = "5551234";
    record.ipaddr = 0x0100007F;
    record.ipaddrDns = 0x0200007F;
    record.ipaddrDnsAlt = 0x0300007F;
    record.ipaddrWins = 0x0400007F;
    record.ipaddrWinsAlt = 0x0500007F;
    record.dwFrameSize = 1492;
    record.dwfNetProtocols = 4;
    record.dwFramingProtocol = 1;
    record.szScript = "script.scp";
    record.szAutodialDll = "auto.dll";
    record.szAutodialFunc = "AutoDial";
    record.szDeviceType = "pppoe";
    record.szDeviceName = "WAN Miniport";
    record.szX25PadType = "pad";
    record.szX25Address = "x25address";
    record.szX25Facilities = "facilities";
    record.szX25UserData = "userdata";
    record.dwChannels = 0x21;
    record.dwSubEntries = 0x31;
    record.dwDialMode = 0x32;
    record.dwDialExtraPercent = 0x33;
    record.dwDialExtraSampleSeconds = 0x34;
    record.dwHangUpExtraPercent = 0x35;
    record.dwHangUpExtraSampleSeconds = 0x36;
    record.dwIdleDisconnectSeconds = 0x37;
    record.dwType = 0x41;
    record.dwEncryptionType = 0x42;
    record.dwCustomAuthKey = 0x43;
    record.guidId = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    record.szCustomDialDll = "custom.dll";
    record.dwVpnStrategy = 0x44;
    record.dwfOptions2 = 0x51;
    record.dwfOptions3 = 0x52;
    record.szDnsSuffix = "lorva.example";
    record.dwTcpWindowSize = 0x61;
    record.szPrerequisitePbk = "other.pbk";
    record.szPrerequisiteEntry = "other";
    record.dwRedialCount = 0x62;
    record.dwRedialPause = 0x63;
    return record;
}

bool zeroFrom(const std::vector<uint8_t>& image, std::size_t offset) {
    for (std::size_t i = offset; i < image.size(); ++i)
        if (image[i] != 0) return false;
    return true;
}

// ---- entry image ----------------------------------------------------------------------

class ProviderEntryImage : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ProviderEntryImage, CarriesOnlyTheProviderValuesAndHandsOverSizeS) {
    const uint32_t size = GetParam();
    FakeRasApi ras;
    ras.entrySize = size;
    EXPECT_EQ(createRasEntry(ras), 0);

    ASSERT_EQ(ras.writes.size(), 1u);
    const auto& write = ras.writes[0];
    EXPECT_EQ(write.name, "ЛОРВА-ZTE");
    EXPECT_EQ(write.size, size);
    ASSERT_EQ(write.image.size(), size + 2);
    auto expected = std::vector<uint8_t>(size + 2, 0);
    const auto put = [&](std::size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) expected[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(0, size);
    put(4, kProviderOptions);
    put(184, 4);
    put(188, 1);
    for (std::size_t i = 0; i < 5; ++i) expected[972 + i] = static_cast<uint8_t>("pppoe"[i]);
    EXPECT_EQ(write.image, expected);
}

INSTANTIATE_TEST_SUITE_P(PublishedSizes, ProviderEntryImage, ::testing::Values(1672u, 1768u, 1796u, 2088u, 2884u));

struct LayoutCase {
    uint32_t size;
    uint32_t writtenEnd;  // every byte from here on stays zero
    std::vector<std::pair<uint32_t, uint32_t>> numbers;
    std::vector<std::pair<uint32_t, std::string>> texts;
};

class EntryLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EntryLayout, PutsEveryFieldOfTheLayoutInPlaceAndNothingBeyond) {
    const auto& layout = GetParam();
    const auto image = buildRasEntryImage(layout.size, everyFieldSet());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), layout.size + 2);
    EXPECT_EQ(numberAt(*image, 0), layout.size);
    EXPECT_EQ(numberAt(*image, 156), 0u);  // no alternate numbers
    const std::pair<uint32_t, uint32_t> everyLayout[] = {{4, kProviderOptions},
                                                         {8, 7},
                                                         {12, 8},
                                                         {160, 0x0100007F},
                                                         {164, 0x0200007F},
                                                         {168, 0x0300007F},
                                                         {172, 0x0400007F},
                                                         {176, 0x0500007F},
                                                         {180, 1492},
                                                         {184, 4},
                                                         {188, 1}};
    for (const auto& [offset, value] : everyLayout) EXPECT_EQ(numberAt(*image, offset), value) << offset;
    const std::pair<uint32_t, std::string> everyLayoutText[] = {
        {16, "495"},       {27, "5551234"}, {192, "script.scp"},  {452, "auto.dll"},
        {712, "AutoDial"}, {972, "pppoe"},  {989, "WAN Miniport"}};
    for (const auto& [offset, text] : everyLayoutText) EXPECT_EQ(textAt(*image, offset), text) << offset;
    for (const auto& [offset, value] : layout.numbers) EXPECT_EQ(numberAt(*image, offset), value) << offset;
    for (const auto& [offset, text] : layout.texts) EXPECT_EQ(textAt(*image, offset), text) << offset;
    EXPECT_TRUE(zeroFrom(*image, layout.writtenEnd));
}

// The 33-byte device name of the oldest layout puts the X.25 fields and dwChannels 96 bytes
// lower; each later layout adds its group, and nothing after szDnsSuffix is ever written.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EntryLayout,
    ::testing::Values(LayoutCase{1672,
                                 1664,
                                 {{1660, 0x21}},
                                 {{1022, "pad"}, {1055, "x25address"}, {1256, "facilities"}, {1457, "userdata"}}},
                      LayoutCase{1768,
                                 1760,
                                 {{1756, 0x21}},
                                 {{1118, "pad"}, {1151, "x25address"}, {1352, "facilities"}, {1553, "userdata"}}},
                      LayoutCase{1796,
                                 1796,
                                 {{1756, 0x21},
                                  {1768, 0x31},
                                  {1772, 0x32},
                                  {1776, 0x33},
                                  {1780, 0x34},
                                  {1784, 0x35},
                                  {1788, 0x36},
                                  {1792, 0x37}},
                                 {}},
                      LayoutCase{2088,
                                 2088,
                                 {{1792, 0x37},
                                  {1796, 0x41},
                                  {1800, 0x42},
                                  {1804, 0x43},
                                  {1808, 0x04030201},
                                  {1820, 0x100F0E0D},
                                  {2084, 0x44}},
                                 {{1824, "custom.dll"}}},
                      LayoutCase{2884, 2352, {{2084, 0x44}, {2088, 0x51}, {2092, 0x52}}, {{2096, "lorva.example"}}}));

// A size between published layouts would put the larger layout's fields past the buffer.
class UnholdableSize : public ::testing::TestWithParam<uint32_t> {};

TEST_P(UnholdableSize, WritesNothing) {
    FakeRasApi ras;
    ras.entrySize = GetParam();
    EXPECT_FALSE(buildRasEntryImage(GetParam(), everyFieldSet()));
    EXPECT_EQ(writeRasEntry(ras, kRasEntryName, everyFieldSet()), kRasErrorInvalidSize);
    EXPECT_TRUE(ras.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(BetweenLayouts, UnholdableSize,
                         ::testing::Values(0u, 4u, 1000u, 1671u, 1673u, 1759u, 1770u, 1795u, 1800u, 2087u, 2100u, 2351u,
                                           100000u, 0xFFFFFFFFu));

TEST(WriteRasEntry, SizeQueryThatDoesNotAskForABufferEndsIt) {
    for (const int32_t answer : {0, 621, 632}) {
        FakeRasApi ras;
        ras.queryResult = answer;
        EXPECT_EQ(writeRasEntry(ras, kRasEntryName, everyFieldSet()), answer);
        EXPECT_TRUE(ras.writes.empty());
    }
}

TEST(WriteRasEntry, AlternateNumbersFollowTheStructureAndCountInTheSize) {
    FakeRasApi ras;
    ras.entrySize = 1768;
    RasEntryRecord record;
    record.alternateNumbers = std::string(
        "5550001\0"
        "5550002\0",
        16);
    ASSERT_EQ(writeRasEntry(ras, kRasEntryName, record), 0);
    const auto& write = ras.writes.at(0);
    EXPECT_EQ(numberAt(write.image, 156), 1768u);
    EXPECT_EQ(textAt(write.image, 1768), "5550001");
    EXPECT_EQ(textAt(write.image, 1776), "5550002");
    EXPECT_EQ(write.image.size(), 1768u + 16 + 2);
    EXPECT_EQ(write.size, write.image.size());
    EXPECT_EQ(write.image.back(), 0);
}

TEST(WriteRasEntry, OverlongTextStaysInsideItsFieldWithItsEndingZero) {
    RasEntryRecord record;
    record.szAreaCode = "12345678901234567890";
    record.szLocalPhoneNumber = "";
    const auto image = buildRasEntryImage(1768, record);
    ASSERT_TRUE(image);
    EXPECT_EQ(textAt(*image, 16), "1234567890");
    EXPECT_EQ((*image)[27], 0);
}

struct FieldCopy {
    std::string text;
    std::size_t width;
    std::string stored;
};

class CopyAnsiField : public ::testing::TestWithParam<FieldCopy> {};

TEST_P(CopyAnsiField, KeepsRoomForTheEndingZeroAndWholeCharacters) {
    const auto& copy = GetParam();
    std::vector<uint8_t> buffer(copy.width + 4, 0);
    std::fill(buffer.begin() + copy.width, buffer.end(), 0xEE);
    copyAnsiField(buffer.data(), copy.text, copy.width);
    std::vector<uint8_t> expected(copy.stored.begin(), copy.stored.end());
    expected.resize(copy.width, 0);
    expected.resize(copy.width + 4, 0xEE);
    EXPECT_EQ(buffer, expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, CopyAnsiField,
                         ::testing::Values(FieldCopy{"", 5, ""}, FieldCopy{"abc", 5, "abc"},
                                           FieldCopy{"abcd", 5, "abcd"}, FieldCopy{"abcde", 5, "abcd"},
                                           FieldCopy{"abc", 1, ""}, FieldCopy{"abc", 0, ""},
                                           FieldCopy{"ЛОРВА", 6, "ЛО"}, FieldCopy{"ЛОРВА", 11, "ЛОРВА"}));

// ---- file phone book ------------------------------------------------------------------

std::string phoneBookText(const TempDir& dir) { return dir.read("rasphone.pbk"); }

TEST(PosixRasPhoneBook, AnswersTheSizeQueryLikeTheSystemPhoneBook) {
    PosixRasPhoneBook book("/nonexistent/rasphone.pbk", 1796);
    uint32_t size = 0;
    EXPECT_EQ(book.queryEntrySize(size), kRasErrorBufferTooSmall);
    EXPECT_EQ(size, 1796u);
}

TEST(PosixRasPhoneBook, StoresTheProviderEntryOwnerOnly) {
    TempDir dir;
    PosixRasPhoneBook book(dir.file("qirvel/rasphone.pbk"), 2088);
    ASSERT_EQ(createRasEntry(book), 0);

    EXPECT_EQ(dir.read("qirvel/rasphone.pbk"),
              "[ЛОРВА-ZTE]\nMEDIA=rastapi\nDEVICE=pppoe\nDeviceName=\nPhoneNumber=\nAreaCode=\nCountryID=0\n"
              "CountryCode=0\nOptions=3D0D0310\nNetProtocols=4\nFramingProtocol=1\nIpAddress=0.0.0.0\n"
              "IpDnsAddress=0.0.0.0\nIpDns2Address=0.0.0.0\nIpWinsAddress=0.0.0.0\nIpWins2Address=0.0.0.0\n"
              "FrameSize=0\nScript=\nChannels=0\nIdleDisconnectSeconds=0\nOptions2=00000000\nDnsSuffix=\n"
              "EntrySize=2088\n");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("qirvel/rasphone.pbk").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(PosixRasPhoneBook, WritingAgainReplacesTheEntryAndKeepsTheOthers) {
    TempDir dir;
    dir.write("rasphone.pbk", "; kept\n[Office]\nMEDIA=serial\n\n[ЛОРВА-ZTE]\nPhoneNumber=old\n[Home]\nMEDIA=rastapi");
    PosixRasPhoneBook book(dir.file("rasphone.pbk"), 1768);
    RasEntryRecord record = everyFieldSet();
    record.szLocalPhoneNumber = "111";
    ASSERT_EQ(writeRasEntry(book, kRasEntryName, record), 0);
    record.szLocalPhoneNumber = "222";
    ASSERT_EQ(writeRasEntry(book, kRasEntryName, record), 0);

    const std::string text = phoneBookText(dir);
    EXPECT_EQ(text.rfind("; kept\n[Office]\nMEDIA=serial\n\n[ЛОРВА-ZTE]\nMEDIA=rastapi\n", 0), 0u) << text;
    EXPECT_EQ(text.find("[ЛОРВА-ZTE]"), text.rfind("[ЛОРВА-ZTE]"));
    EXPECT_NE(text.find("PhoneNumber=222\n"), std::string::npos);
    EXPECT_EQ(text.find("111"), std::string::npos);
    EXPECT_EQ(text.find("old"), std::string::npos);
    EXPECT_NE(text.find("IpDnsAddress=127.0.0.2\n"), std::string::npos);
    EXPECT_NE(text.find("DeviceName=WAN Miniport\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 20), "[Home]\nMEDIA=rastapi");
}

TEST(PosixRasPhoneBook, NewEntryStartsOnALineOfItsOwn) {
    TempDir dir;
    dir.write("rasphone.pbk", "[Office]\nMEDIA=serial");
    PosixRasPhoneBook book(dir.file("rasphone.pbk"), 2088);
    ASSERT_EQ(createRasEntry(book), 0);
    EXPECT_EQ(phoneBookText(dir).rfind("[Office]\nMEDIA=serial\n[ЛОРВА-ZTE]\nMEDIA=rastapi\n", 0), 0u);
}

TEST(PosixRasPhoneBook, RefusesWhatTheFileCouldNotHoldAndLeavesItUntouched) {
    TempDir dir;
    dir.write("rasphone.pbk", "[Office]\nMEDIA=serial\n");
    PosixRasPhoneBook book(dir.file("rasphone.pbk"), 2088);
    RasEntryRecord injected;
    injected.szLocalPhoneNumber = "1\n[Evil]";
    const std::pair<std::string, int32_t> names[] = {{"", kRasErrorInvalidName},
                                                     {"a]b", kRasErrorInvalidName},
                                                     {"[x", kRasErrorInvalidName},
                                                     {"a\nb", kRasErrorInvalidName}};
    for (const auto& [name, code] : names) EXPECT_EQ(writeRasEntry(book, name, {}), code) << name;
    EXPECT_EQ(writeRasEntry(book, "Office", injected), kRasErrorInvalidParameter);
    EXPECT_EQ(book.setEntryProperties("Office", std::vector<uint8_t>(2090, 0), 2088), kRasErrorInvalidSize);
    EXPECT_EQ(book.setEntryProperties("Office", std::vector<uint8_t>(100, 0), 2088), kRasErrorInvalidSize);
    EXPECT_EQ(phoneBookText(dir), "[Office]\nMEDIA=serial\n");
}

TEST(PosixRasPhoneBook, UnwritablePlaceIsAFailure) {
    TempDir dir;
    dir.write("blocker", "a file where a directory should be");
    PosixRasPhoneBook book(dir.file("blocker/rasphone.pbk"), 2088);
    EXPECT_EQ(createRasEntry(book), kRasErrorCannotWritePhoneBook);
}

// What another user may have put where the phone book goes.
struct PlantedBook {
    const char* name;
    void (*plant)(const TempDir& dir);  // the book is dir/book/rasphone.pbk, in an owner-only dir/book
    bool needsRoot = false;
};

void PrintTo(const PlantedBook& planted, std::ostream* out) { *out << planted.name; }

void writeBook(const TempDir& dir, const std::string& content, mode_t mode) {
    dir.write("book/rasphone.pbk", content);
    ASSERT_EQ(::chmod(dir.file("book/rasphone.pbk").c_str(), mode), 0);
}

const PlantedBook kPlantedBooks[] = {
    {"Fifo", [](const TempDir& dir) { ASSERT_EQ(::mkfifo(dir.file("book/rasphone.pbk").c_str(), 0600), 0); }},
    {"Symlink",
     [](const TempDir& dir) {
         dir.write("elsewhere", "[Office]\nMEDIA=serial\n");
         ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("book/rasphone.pbk").c_str()), 0);
     }},
    {"LargerThan64KiB", [](const TempDir& dir) { writeBook(dir, "[Office]\n" + std::string(65536, ';'), 0600); }},
    {"GroupWritable", [](const TempDir& dir) { writeBook(dir, "[Office]\nMEDIA=serial\n", 0620); }},
    {"SomebodyElses",
     [](const TempDir& dir) {
         writeBook(dir, "[Office]\nMEDIA=serial\n", 0644);
         ASSERT_EQ(::chown(dir.file("book/rasphone.pbk").c_str(), 65534, 65534), 0);
     },
     true},
    {"InSomebodyElsesStickyDirectory",
     [](const TempDir& dir) {
         ASSERT_EQ(::chown(dir.file("book").c_str(), 65534, 65534), 0);
         ASSERT_EQ(::chmod(dir.file("book").c_str(), 01777), 0);
     },
     true},
};

// The thing at a path as lstat sees it, to tell whether it was replaced or written.
std::string identityOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "missing";
    return std::to_string(info.st_mode) + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_size);
}

class PlantedPhoneBook : public ::testing::TestWithParam<PlantedBook> {};

// The phone book passes the settings file's gate: what another user planted is neither read,
// followed nor written through, and a FIFO (which used to hold the dial-up step for ever) is
// refused at once.
TEST_P(PlantedPhoneBook, IsRefusedAtOnceAndLeftAsItWas) {
    if (GetParam().needsRoot && ::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("book").c_str(), 0700), 0);
    GetParam().plant(dir);
    if (HasFatalFailure()) return;
    const std::string path = dir.file("book/rasphone.pbk");
    const std::string before = identityOf(path);
    const std::string elsewhere = dir.exists("elsewhere") ? dir.read("elsewhere") : "";

    PosixRasPhoneBook book(path, 2088);
    auto writing = std::async(std::launch::async, [&] { return createRasEntry(book); });
    if (writing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "writing the phone book blocked";
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    const int32_t code = writing.get();
    EXPECT_TRUE(code == kRasErrorCannotOpenPhoneBook || code == kRasErrorCannotWritePhoneBook) << code;
    EXPECT_EQ(identityOf(path), before);
    if (!elsewhere.empty()) {
        EXPECT_EQ(dir.read("elsewhere"), elsewhere);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedPhoneBook, ::testing::ValuesIn(kPlantedBooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultPhoneBookPath, FollowsTheConfigDirectoryConvention) {
    struct Case {
        const char* configHome;
        const char* home;
        std::string path;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/qirvel/rasphone.pbk"},
        {nullptr, "/home/u", "/home/u/.config/qirvel/rasphone.pbk"},
        {"relative", "/home/u", "/home/u/.config/qirvel/rasphone.pbk"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultPhoneBookPath(), c.path);
    }
}

// ---- network connections folder ------------------------------------------------------

TEST(NetworkFolder, CommandRunsTheControlPanelFileUnderWindir) {
    const auto command = networkFolderCommand("C:\\WINDOWS");
    EXPECT_EQ(command.kind, CommandKind::NetworkFolder);
    EXPECT_EQ(command.windowsCommandLine, "cmd /x/c C:\\WINDOWS\\system32\\ncpa.cpl");
}

TEST(NetworkFolder, OpeningReadsWindirAndStartsWithoutIt) {
    const std::pair<const char*, std::string> cases[] = {
        {"C:\\WINNT", "cmd /x/c C:\\WINNT\\system32\\ncpa.cpl"},
        {nullptr, "cmd /x/c \\system32\\ncpa.cpl"},
    };
    for (const auto& [windir, line] : cases) {
        ScopedEnv environment("windir", windir);
        FakeProcessStarter processes;
        EXPECT_TRUE(openNetworkConnections(processes));
        ASSERT_EQ(processes.started.size(), 1u);
        EXPECT_EQ(processes.started[0].windowsCommandLine, line);
    }
}

// The wait over fakes: the folder's window, events pumped, the clock slept on.
struct FolderWait {
    std::optional<WindowId> wait() { return waitForNetworkFolder(windows, toolkit, clock, limit); }

    FakeWindowLookup windows;
    ScriptedToolkit toolkit;
    FakeClock clock;
    std::chrono::milliseconds limit{15000};
};

TEST(NetworkFolder, WaitEndsAsSoonAsEitherTitleShowsWithThatWindow) {
    for (const char* title : {kNetworkFolderTitleRu, kNetworkFolderTitleEn}) {
        FolderWait test;
        test.windows.existing = {"Сетевые подключения (копия)", title};
        test.windows.appearsAfterLookups = 4;
        EXPECT_EQ(test.wait(), FakeWindowLookup::kFirstWindowId + 1) << title;
        EXPECT_GE(test.toolkit.processEventsCount, 1);
        EXPECT_GT(test.clock.slept.count(), 0);
        EXPECT_LT(test.clock.slept, test.limit);
    }
}

TEST(NetworkFolder, OpenFolderNeedsNoWait) {
    FolderWait test;
    test.windows.existing = {kNetworkFolderTitleRu};
    EXPECT_EQ(test.wait(), FakeWindowLookup::kFirstWindowId);
    EXPECT_EQ(test.clock.slept.count(), 0);
}

TEST(NetworkFolder, WaitGivesUpAtTheLimitSleepingBetweenLooks) {
    FolderWait test;
    EXPECT_EQ(test.wait(), std::nullopt);
    EXPECT_EQ(test.clock.slept, std::chrono::milliseconds(15000));
    // Polls about every 100 ms: two titles a pass, one pass per event pumping.
    EXPECT_GE(test.toolkit.processEventsCount, 100);
    EXPECT_LE(test.toolkit.processEventsCount, 160);
    EXPECT_LE(test.windows.lookups, 2 * test.toolkit.processEventsCount + 1);
}

TEST(NetworkFolder, NoWaitWhereNoWindowCanBeLookedUp) {
    FolderWait test;
    test.windows.usable = false;
    test.windows.existing = {kNetworkFolderTitleRu};
    EXPECT_EQ(test.wait(), std::nullopt);
    EXPECT_EQ(test.clock.slept.count(), 0);
    EXPECT_EQ(test.toolkit.processEventsCount, 0);
    EXPECT_EQ(test.windows.lookups, 0);
}

// ---- probes ---------------------------------------------------------------------------

struct ProbeCase {
    ShellCommand command;
    CommandKind kind;
    std::string windowsLine;
    std::vector<std::string> tool;  // what the terminal runs
};

class Probe : public ::testing::TestWithParam<ProbeCase> {};

constexpr char kKeepOpen[] = "\"$@\"; read -r line";

LocalTools xtermWithTelnet() { return {Terminal{"xterm", "-e"}, true, true}; }

std::vector<std::string> inXterm(std::vector<std::string> tool) {
    std::vector<std::string> argv = {"xterm", "-e", "sh", "-c", kKeepOpen, "sh"};
    argv.insert(argv.end(), tool.begin(), tool.end());
    return argv;
}

TEST_P(Probe, WindowsLineAndLocalArgumentList) {
    const auto& probe = GetParam();
    EXPECT_EQ(probe.command.kind, probe.kind);
    EXPECT_EQ(probe.command.windowsCommandLine, probe.windowsLine);
    EXPECT_EQ(posixArgv(probe.command, xtermWithTelnet()), inXterm(probe.tool));
}

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, Probe,
    ::testing::Values(ProbeCase{ipConfigCommand(), CommandKind::IpConfig, "cmd /x/k ipconfig", {"ip", "address"}},
                      ProbeCase{pingCommand("198.51.100.53"),
                                CommandKind::Ping,
                                "cmd /x/k ping 198.51.100.53",
                                {"ping", "-c", "4", "198.51.100.53"}},
                      ProbeCase{telnetCommand("mail.lorva.example", kSmtpPort),
                                CommandKind::Telnet,
                                "cmd /x/k telnet mail.lorva.example 25",
                                {"telnet", "mail.lorva.example", "25"}},
                      ProbeCase{telnetCommand("mail.lorva.example", kPopPort),
                                CommandKind::Telnet,
                                "cmd /x/k telnet mail.lorva.example 110",
                                {"telnet", "mail.lorva.example", "110"}},
                      ProbeCase{traceRouteCommand("www.lorva.example"),
                                CommandKind::TraceRoute,
                                "cmd /x/k tracert -d www.lorva.example",
                                {"traceroute", "-n", "www.lorva.example"}}));

TEST(PosixArgv, TerminalsThatSplitAStringGetTheirArgumentListOption) {
    const LocalTools gnome{Terminal{"gnome-terminal", "--"}, true, false};
    const auto argv = posixArgv(ipConfigCommand(), gnome);
    ASSERT_GE(argv.size(), 2u);
    EXPECT_EQ(argv[0], "gnome-terminal");
    EXPECT_EQ(argv[1], "--");
}

TEST(PosixArgv, WithoutTelnetNetcatTestsThePort) {
    LocalTools tools = xtermWithTelnet();
    tools.hasTelnet = false;
    EXPECT_EQ(posixArgv(telnetCommand("mail.lorva.example", kPopPort), tools),
              inXterm({"nc", "-v", "mail.lorva.example", "110"}));
}

TEST(PosixArgv, TypedTextStaysAPositionalArgumentNeverPartOfTheScript) {
    const auto argv = posixArgv(traceRouteCommand("ya.ru; rm -rf ~ \"$(id)\""), xtermWithTelnet());
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(argv[4], kKeepOpen);
    EXPECT_EQ(argv.back(), "ya.ru; rm -rf ~ \"$(id)\"");
}

TEST(PosixArgv, NothingToStart) {
    const LocalTools noTerminal{std::nullopt, true, false};
    EXPECT_TRUE(posixArgv(pingCommand("127.0.0.1"), noTerminal).empty());
    EXPECT_TRUE(posixArgv(networkFolderCommand(""), noTerminal).empty());
    EXPECT_EQ(posixArgv(networkFolderCommand(""), xtermWithTelnet()), std::vector<std::string>{"nm-connection-editor"});
    // A value that a tool would read as an option.
    EXPECT_TRUE(posixArgv(traceRouteCommand("-n"), xtermWithTelnet()).empty());
    EXPECT_TRUE(posixArgv(pingCommand("--help"), xtermWithTelnet()).empty());
}

struct HostCase {
    std::string text;
    bool accepted;
};

class TraceTarget : public ::testing::TestWithParam<HostCase> {};

TEST_P(TraceTarget, OnlyHostNamesAndAddressesPass) {
    EXPECT_EQ(isHostNameOrAddress(GetParam().text), GetParam().accepted) << GetParam().text;
}

std::string labels(int count, std::size_t length) {
    std::string name;
    for (int i = 0; i < count; ++i) name += (i ? "." : "") + std::string(length, 'a');
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TraceTarget,
    ::testing::Values(HostCase{"ya.ru", true}, HostCase{"www.example.com", true}, HostCase{"127.0.0.1", true},
                      HostCase{"::1", true}, HostCase{"2001:db8::8a2e:370:7334", true}, HostCase{"a-b.c", true},
                      HostCase{"ya.ru.", true}, HostCase{"localhost", true}, HostCase{std::string(63, 'a'), true},
                      HostCase{labels(4, 62) + ".a", true},  // 253 characters
                      HostCase{"", false}, HostCase{"ya.ru && rm -rf /", false}, HostCase{"a b", false},
                      HostCase{"-n", false}, HostCase{"x;y", false}, HostCase{"\"q\"", false},
                      HostCase{"host|x", false}, HostCase{"ex ample", false}, HostCase{"%PATH%", false},
                      HostCase{labels(4, 62) + ".ab", false},  // 254 characters
                      HostCase{"-a.ru", false}, HostCase{"a-.ru", false}, HostCase{std::string(64, 'a'), false},
                      HostCase{"a..b", false}, HostCase{".", false}, HostCase{".ru", false},
                      HostCase{"fe80::1%eth0", false}, HostCase{"яндекс.рф", false},
                      HostCase{std::string("ya.ru\0x", 7), false}, HostCase{"ya.ru\n", false}));

// ---- starting local tools, with stand-ins that only record ------------------------------

// The recorder renames its finished file into place, so a file that exists is complete.
std::string waitForFile(const TempDir& dir, const std::string& name) {
    for (int i = 0; i < 150 && !dir.exists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return dir.read(name);
}

void writeRecorder(const TempDir& dir, const std::string& program) {
    const std::string args = dir.file(program + ".args");
    dir.write(program,
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + args + ".part' && /bin/mv '" + args + ".part' '" + args + "'\n");
    ::chmod(dir.file(program).c_str(), 0755);
}

std::string lines(const std::vector<std::string>& values, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < values.size(); ++i) text += values[i] + "\n";
    return text;
}

TEST(PosixProcessStarter, StartsTheTerminalDetachedWithTheArgumentList) {
    TempDir dir;
    writeRecorder(dir, "xterm");
    ScopedEnv path("PATH", dir.path().c_str());
    PosixProcessStarter starter;
    const auto command = pingCommand("127.0.0.1");

    ASSERT_TRUE(starter.start(command));
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // nothing left to reap here
    EXPECT_EQ(errno, ECHILD);
    const LocalTools tools{Terminal{"xterm", "-e"}, false, false};
    EXPECT_EQ(waitForFile(dir, "xterm.args"), lines(posixArgv(command, tools), 1));
}

TEST(PosixProcessStarter, ReportsWhatItCannotStart) {
    TempDir dir;
    ScopedEnv path("PATH", dir.path().c_str());
    PosixProcessStarter starter;
    EXPECT_FALSE(starter.start(ipConfigCommand()));
    EXPECT_FALSE(starter.start(networkFolderCommand("")));
    EXPECT_FALSE(startDetached({"no-such-program-here"}));
    EXPECT_FALSE(startDetached({}));
}

// ---- PATH ---------------------------------------------------------------------------------

// Runs one test in another working directory.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& directory) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

struct PathCase {
    const char* name;
    std::string path;  // "ABS" stands for an absolute directory that holds the programs too
    bool found;
};

class ProgramsOnPath : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        for (const char* place : {"work", "work/relative/dir", "work/bin", "abs"}) {
            std::filesystem::create_directories(dir.file(place));
            for (const char* program : {"xterm", "xdotool", "timeout", "nm-connection-editor"}) {
                const std::string file = dir.file(std::string(place) + "/" + program);
                dir.write(std::string(place) + "/" + program, "#!/bin/sh\n");
                ::chmod(file.c_str(), 0755);
            }
        }
    }
    std::string path() const {
        std::string value = GetParam().path;
        if (const auto at = value.find("ABS"); at != std::string::npos) value.replace(at, 3, dir.file("abs"));
        return value;
    }

    TempDir dir;
};

// Whatever directory the program was started in, a program found on PATH never comes from
// there: relative entries and empty ones count for nothing.
TEST_P(ProgramsOnPath, OnlyAbsoluteEntriesCount) {
    ScopedWorkingDirectory here(dir.file("work"));
    ScopedEnv pathVariable("PATH", path().c_str());
    ScopedEnv display("DISPLAY", ":99");
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv session("XDG_SESSION_TYPE", nullptr);

    for (const char* program : {"xterm", "xdotool", "timeout", "nm-connection-editor"})
        EXPECT_EQ(findOnPath(program), GetParam().found ? dir.file("abs/") + program : "") << program;
    const LocalTools tools = findLocalTools();
    EXPECT_EQ(tools.terminal.has_value(), GetParam().found);
    EXPECT_EQ(tools.hasConnectionEditor, GetParam().found);
    EXPECT_EQ(X11WindowLookup().canLookUp(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(PathValues, ProgramsOnPath,
                         ::testing::Values(PathCase{"Dot", ".", false}, PathCase{"Empty", "", false},
                                           PathCase{"Colon", ":", false},
                                           PathCase{"RelativeDir", "relative/dir", false},
                                           PathCase{"Bin", "bin", false}, PathCase{"DotSlashBin", "./bin", false},
                                           PathCase{"Absolute", "ABS", true},
                                           PathCase{"RelativeBeforeAbsolute", ".:relative/dir::bin:ABS", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- X11 window lookup, with an xdotool stand-in ---------------------------------------------

TEST(X11WindowLookup, ExactTitleIsAnAnchoredEscapedPattern) {
    EXPECT_EQ(exactTitlePattern("Сетевые подключения"), "^Сетевые подключения$");
    EXPECT_EQ(exactTitlePattern("a.b (x)*[1]|^$\\"), "^a\\.b \\(x\\)\\*\\[1\\]\\|\\^\\$\\\\$");
}

constexpr WindowId kFolder = 4194305;

// The stand-in logs every call, one line each, and answers each xdotool command as the
// script on-<command> says: by default search and getactivewindow find nothing, the rest
// succeed. Typing is waited for when the lookup goes away, so the log is complete then.
class X11Desktop : public ::testing::Test {
protected:
    X11Desktop() {
        const std::string answer = "'" + dir.file("on-") + "'\"$1\"";
        dir.write("xdotool", "#!/bin/sh\necho \"$*\" >> '" + dir.file("xdotool.log") + "'\n[ -f " + answer +
                                 " ] && . " + answer + "\ncase \"$1\" in search|getactivewindow) exit 1 ;; esac\n");
        ::chmod(dir.file("xdotool").c_str(), 0755);
        ::symlink("/usr/bin/timeout", dir.file("timeout").c_str());
    }
    void on(const std::string& command, const std::string& script) const {
        dir.write("on-" + command, script + "\nexit 0\n");
    }
    // The folder is shown and becomes the active window when asked.
    void folderShownAndActivatable() const {
        on("search", "echo " + std::to_string(kFolder));
        on("getactivewindow", "echo " + std::to_string(kFolder));
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        if (!dir.exists("xdotool.log")) return lines;
        std::istringstream log(dir.read("xdotool.log"));
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    TempDir dir;
    ScopedEnv path{"PATH", dir.path().c_str()};
    ScopedEnv display{"DISPLAY", ":99"};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv session{"XDG_SESSION_TYPE", nullptr};
};

TEST_F(X11Desktop, LooksOnlyAmongVisibleWindowsByExactTitle) {
    on("search", "printf '4194305\\n4194306\\n'");
    X11WindowLookup lookup;
    EXPECT_EQ(lookup.findVisibleWindow(kNetworkFolderTitleRu), kFolder);
    EXPECT_EQ(calls(), std::vector<std::string>{"search --onlyvisible --name ^Сетевые подключения$"});
}

TEST_F(X11Desktop, NothingFoundOrAnAnswerThatIsNoWindow) {
    X11WindowLookup lookup;
    for (const char* answer : {"exit 1", "true", "echo 0", "echo 12ab", "echo ' 4194305'", "echo 4194305; exit 1"}) {
        on("search", answer);
        EXPECT_EQ(lookup.findVisibleWindow(kNetworkFolderTitleEn), std::nullopt) << answer;
    }
}

TEST_F(X11Desktop, HungSearchIsCutOffAndCountsAsNotFound) {
    on("search", "exec /bin/sleep 30");
    X11WindowLookup lookup;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(lookup.findVisibleWindow(kNetworkFolderTitleEn), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

struct TypingCase {
    const char* name;
    std::string activation;    // the windowactivate stand-in
    std::string activeWindow;  // the getactivewindow stand-in
    bool typed;
    std::vector<std::string> calls;
};

class X11Typing : public X11Desktop, public ::testing::WithParamInterface<TypingCase> {};

const std::string kActivate = "windowactivate --sync 4194305";
const std::string kTyping = "type --delay 20 -- -ЛОРВА-ZTE";

// Keys go to the folder only once it is the active window; whatever else holds the focus
// gets nothing. The text stays one argument after the end of the options.
TEST_P(X11Typing, TypesOnlyIntoTheFolderOnceItIsActive) {
    const auto& c = GetParam();
    on("windowactivate", c.activation);
    on("getactivewindow", c.activeWindow);
    const auto started = std::chrono::steady_clock::now();
    {
        X11WindowLookup lookup;
        EXPECT_EQ(lookup.typeInto(kFolder, "-ЛОРВА-ZTE"), c.typed);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_EQ(calls(), c.calls);
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // the typing was reaped
    EXPECT_EQ(errno, ECHILD);
}

INSTANTIATE_TEST_SUITE_P(
    Focus, X11Typing,
    ::testing::Values(TypingCase{"FolderActive", "true", "echo 4194305", true, {kActivate, "getactivewindow", kTyping}},
                      TypingCase{"FocusStaysElsewhere", "true", "echo 4194306", false, {kActivate, "getactivewindow"}},
                      TypingCase{"NoActiveWindow", "true", "exit 1", false, {kActivate, "getactivewindow"}},
                      TypingCase{"ActivationRefused", "exit 1", "echo 4194305", false, {kActivate}},
                      TypingCase{"ActivationHangs", "exec /bin/sleep 30", "echo 4194305", false, {kActivate}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SessionCase {
    const char* name;
    const char* display;
    const char* waylandDisplay;
    const char* sessionType;
    const char* missingProgram;  // removed from PATH
    bool usable;
};

class X11Session : public X11Desktop, public ::testing::WithParamInterface<SessionCase> {};

// Where lookup cannot work, nothing is searched, activated or typed. The lookup waits for
// any typing it started before it goes away, so the log and the absence of a child are
// final here: the usable sessions show the same check seeing the typing.
TEST_P(X11Session, WithoutAnX11DisplayFindsNothingAndTypesNothing) {
    const auto& c = GetParam();
    ScopedEnv displayValue("DISPLAY", c.display);
    ScopedEnv waylandValue("WAYLAND_DISPLAY", c.waylandDisplay);
    ScopedEnv sessionValue("XDG_SESSION_TYPE", c.sessionType);
    if (c.missingProgram != nullptr) ::unlink(dir.file(c.missingProgram).c_str());
    folderShownAndActivatable();
    {
        X11WindowLookup lookup;
        EXPECT_EQ(lookup.canLookUp(), c.usable);
        EXPECT_EQ(lookup.findVisibleWindow(kNetworkFolderTitleRu).has_value(), c.usable);
        EXPECT_EQ(lookup.typeInto(kFolder, "x"), c.usable);
    }
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    const std::vector<std::string> typed = {"search --onlyvisible --name ^Сетевые подключения$", kActivate,
                                            "getactivewindow", "type --delay 20 -- x"};
    EXPECT_EQ(calls(), c.usable ? typed : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sessions, X11Session,
                         ::testing::Values(SessionCase{"NoDisplay", nullptr, nullptr, nullptr, nullptr, false},
                                           SessionCase{"EmptyDisplay", "", nullptr, nullptr, nullptr, false},
                                           SessionCase{"WaylandDisplay", ":0", "wayland-0", nullptr, nullptr, false},
                                           SessionCase{"WaylandSession", ":0", nullptr, "wayland", nullptr, false},
                                           SessionCase{"NoXdotool", ":0", nullptr, "x11", "xdotool", false},
                                           SessionCase{"NoTimeout", ":0", nullptr, "x11", "timeout", false},
                                           SessionCase{"X11Session", ":0", nullptr, "x11", nullptr, true},
                                           SessionCase{"PlainDisplay", ":99", "", nullptr, nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel::testing
