// SPDX-License-Identifier: GPL-3.0-or-later
// The dial-up side: entry images, network folder, probes' host check. The file phone book,
// the local tool starters and the X11 window lookup are POSIX's: dialup_posix_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "base/host_names.h"
#include "dialup/network_folder.h"
#include "dialup/probes.h"
#include "dialup/ras_entry.h"
#include "fakes.h"
#include "platform/host_system.h"
#include "ras_entry_sample.h"

namespace qirvel::testing {
namespace {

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
    EXPECT_EQ(write.name, toSystemCodePage("ЛОРВА-ZTE"));  // UTF-8 on POSIX, the ANSI code page on Windows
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
                                           FieldCopy{"abc", 1, ""}, FieldCopy{"abc", 0, ""}));

// ---- network connections folder ------------------------------------------------------

// What each system takes from the request: Windows the entry's name to type into its folder
// (the folder's line and titles are the Windows adapter's); Linux the uuid of the connection
// to open.
TEST(NetworkFolder, OpeningAsksForTheEntryAtTheConnectionOrTheList) {
    for (const std::string uuid : {"0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10", ""}) {
        SCOPED_TRACE(uuid);
        FakeConnectionsFolder folder;
        EXPECT_TRUE(openNetworkConnections(folder, uuid));
        ASSERT_EQ(folder.opened.size(), 1u);
        EXPECT_EQ(folder.opened[0], networkFolderRequest(uuid));
        EXPECT_EQ(folder.opened[0].entryName, "ЛОРВА-ZTE");
        EXPECT_EQ(folder.opened[0].connectionUuid, uuid);
    }
}

// The wait over fakes: the folder's window, events pumped, the clock slept on.
struct FolderWait {
    std::optional<WindowId> wait() { return waitForNetworkFolder(folder, toolkit, clock, limit); }

    FakeConnectionsFolder folder;
    ScriptedToolkit toolkit;
    FakeClock clock;
    std::chrono::milliseconds limit{15000};
};

TEST(NetworkFolder, WaitEndsAsSoonAsTheWindowShowsWithThatWindow) {
    FolderWait test;
    test.folder.looksBeforeEnd = 4;
    EXPECT_EQ(test.wait(), FakeConnectionsFolder::kWindow);
    EXPECT_EQ(test.folder.looks, 5);
    EXPECT_GE(test.toolkit.processEventsCount, 1);
    EXPECT_GT(test.clock.slept.count(), 0);
    EXPECT_LT(test.clock.slept, std::chrono::milliseconds(1000));
}

TEST(NetworkFolder, OpenFolderNeedsNoWait) {
    FolderWait test;
    EXPECT_EQ(test.wait(), FakeConnectionsFolder::kWindow);
    EXPECT_EQ(test.clock.slept.count(), 0);
    EXPECT_EQ(test.toolkit.processEventsCount, 0);
}

TEST(NetworkFolder, WaitGivesUpAtTheLimitSleepingBetweenLooks) {
    FolderWait test;
    test.folder.end = FolderWindow::State::NotYet;
    EXPECT_EQ(test.wait(), std::nullopt);
    EXPECT_EQ(test.clock.slept, std::chrono::milliseconds(15000));
    // Polls about every 100 ms: one look a pass, one pass per event pumping.
    EXPECT_GE(test.toolkit.processEventsCount, 100);
    EXPECT_LE(test.toolkit.processEventsCount, 160);
    EXPECT_LE(test.folder.looks, test.toolkit.processEventsCount + 1);
}

// Nothing to look with, or a program that ended without a window (it handed the request to
// one already running): the wait ends with that look, and nothing is shown anywhere.
TEST(NetworkFolder, NoWaitOnceNoWindowWillBeFound) {
    for (const int looksBefore : {0, 3}) {
        SCOPED_TRACE(looksBefore);
        FolderWait test;
        test.folder.end = FolderWindow::State::Unseeable;
        test.folder.looksBeforeEnd = looksBefore;
        EXPECT_EQ(test.wait(), std::nullopt);
        EXPECT_EQ(test.folder.looks, looksBefore + 1);
        EXPECT_EQ(test.toolkit.processEventsCount, looksBefore);
        EXPECT_LT(test.clock.slept, std::chrono::milliseconds(1000));
    }
}

// ---- trace-route target ---------------------------------------------------------------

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

}  // namespace
}  // namespace qirvel::testing
