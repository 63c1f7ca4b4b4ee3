// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows phone book as the entry writer drives it, with a recorder in place of rasapi32
// (whose functions wine only stubs).
#include <gtest/gtest.h>

#include "adapters/win32/ras_phone_book.h"
#include "dialup/ras_entry.h"
#include "platform/ras_entry_image.h"

namespace qirvel::testing {
namespace {

// What the recorder answers and what it saw; plain functions cannot capture, so it is global.
struct RasRecord {
    DWORD sizeAnswer = static_cast<DWORD>(kRasErrorBufferTooSmall);
    DWORD reportedSize = 2088;
    DWORD setAnswer = 0;
    int queries = 0;
    bool queryArgumentsEmpty = false;
    int writes = 0;
    bool phoneBookGiven = true;
    std::string entryName;
    std::vector<uint8_t> image;
    DWORD size = 0;
    bool deviceInfoGiven = true;
} record;

DWORD WINAPI recordQuery(LPCSTR phoneBook, LPCSTR entry, LPRASENTRYA info, LPDWORD infoSize, LPBYTE device,
                         LPDWORD deviceSize) {
    ++record.queries;
    record.queryArgumentsEmpty = phoneBook == nullptr && entry == nullptr && info == nullptr && infoSize != nullptr &&
                                 *infoSize == 0 && device == nullptr && deviceSize == nullptr;
    if (infoSize != nullptr) *infoSize = record.reportedSize;
    return record.sizeAnswer;
}

DWORD WINAPI recordWrite(LPCSTR phoneBook, LPCSTR entry, LPRASENTRYA info, DWORD infoSize, LPBYTE device,
                         DWORD deviceSize) {
    ++record.writes;
    record.phoneBookGiven = phoneBook != nullptr;
    record.entryName = entry;
    const auto* bytes = reinterpret_cast<const uint8_t*>(info);
    record.image.assign(bytes, bytes + infoSize);
    record.size = infoSize;
    record.deviceInfoGiven = device != nullptr || deviceSize != 0;
    return record.setAnswer;
}

struct PhoneBook : ::testing::Test {
    void SetUp() override { record = RasRecord{}; }
    WindowsRasPhoneBook book{{&recordQuery, &recordWrite}};
};

TEST_F(PhoneBook, TheProvidersEntryGoesToTheDefaultBookAtTheReportedSize) {
    for (const DWORD size : {1672u, 1768u, 2088u, 3012u}) {
        record = RasRecord{};
        record.reportedSize = size;
        EXPECT_EQ(createRasEntry(book), 0);
        EXPECT_EQ(record.queries, 1);
        EXPECT_TRUE(record.queryArgumentsEmpty);
        ASSERT_EQ(record.writes, 1);
        EXPECT_FALSE(record.phoneBookGiven);
        EXPECT_FALSE(record.deviceInfoGiven);
        EXPECT_EQ(record.size, size);
        auto expected = *buildRasEntryImage(size, providerRasEntry());
        expected.resize(size);
        EXPECT_EQ(record.image, expected) << size;
    }
}

TEST_F(PhoneBook, TheEntryNameGoesInTheAnsiCodePage) {
    ASSERT_EQ(::GetACP(), 1251u) << "run with LANG=ru_RU.UTF-8 (and LOCPATH holding that locale)";
    createRasEntry(book);
    EXPECT_EQ(record.entryName, "\xcb\xce\xd0\xc2\xc0-ZTE");  // ЛОРВА-ZTE in code page 1251
}

// In code page 1251 every byte is a character: "ё" (0xB8) and "№" (0xB9) are no UTF-8 tails,
// and a field cut after them keeps them.
TEST(PhoneBookField, AFieldInCodePage1251IsCutAfterItsLastWholeCharacter) {
    ASSERT_EQ(::GetACP(), 1251u);
    const std::pair<std::size_t, std::string> cases[] = {
        {3, "\xb8\xb8"}, {4, "\xb8\xb8\xb9"}, {6, "\xb8\xb8\xb9\xcb\xce"}, {20, "\xb8\xb8\xb9\xcb\xce\xd0"}};
    for (const auto& [width, stored] : cases) {
        std::string field(width, '\0');
        copyAnsiField(reinterpret_cast<uint8_t*>(field.data()), "ёё№ЛОР", width);
        EXPECT_EQ(field, stored + std::string(width - stored.size(), '\0')) << width;
    }
}

TEST_F(PhoneBook, ASizeQueryThatDoesNotAskForABufferWritesNothing) {
    // Wine's stub answers success; a system without the service answers an error of its own.
    for (const DWORD answer : {0u, 621u}) {
        record = RasRecord{};
        record.sizeAnswer = answer;
        EXPECT_EQ(createRasEntry(book), static_cast<int32_t>(answer));
        EXPECT_EQ(record.writes, 0);
    }
}

TEST_F(PhoneBook, TheWritesAnswerIsReturned) {
    record.setAnswer = 624;
    EXPECT_EQ(createRasEntry(book), 624);
    EXPECT_EQ(book.location(), "");
}

// Wine's rasapi32 only pretends; on a Windows machine this writes the provider's entry into the
// user's phone book and reads it back (docs/windows.md: run with --gtest_also_run_disabled_tests).
TEST(SystemPhoneBook, DISABLED_OnWindowsTheProvidersEntryIsWrittenAndReadBack) {
    WindowsRasPhoneBook book;
    ASSERT_EQ(createRasEntry(book), 0);
    RASENTRYA entry{};
    entry.dwSize = sizeof entry;
    DWORD size = sizeof entry;
    const std::string name = "\xcb\xce\xd0\xc2\xc0-ZTE";  // ЛОРВА-ZTE in code page 1251
    ASSERT_EQ(::GetACP(), 1251u);
    ASSERT_EQ(::RasGetEntryPropertiesA(nullptr, name.c_str(), &entry, &size, nullptr, nullptr), 0u);
    EXPECT_EQ(entry.dwfOptions & providerRasEntry().dwfOptions, providerRasEntry().dwfOptions);
    EXPECT_EQ(entry.dwFramingProtocol, static_cast<DWORD>(RASFP_Ppp));
    EXPECT_NE(entry.dwfNetProtocols & RASNP_Ip, 0u);
    EXPECT_EQ(::lstrcmpiA(entry.szDeviceType, "pppoe"), 0) << entry.szDeviceType;
    EXPECT_EQ(entry.szLocalPhoneNumber[0], '\0');
}

}  // namespace
}  // namespace qirvel::testing
