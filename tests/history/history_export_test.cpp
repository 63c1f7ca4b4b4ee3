// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export and the support report: times with their offset, a dot whatever the locale,
// empty fields for missing values, and no secret left in the report whatever the texts hold.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "history/history_export.h"
#include "platform/clock.h"
#include "scoped_env.h"

namespace qirvel {
namespace {

using std::nullopt;

constexpr std::int64_t kMarch7Noon = 1709812800;  // 2024-03-07T12:00:00Z

UtcOffsetAt fixedOffset(int seconds) {
    return [seconds](std::int64_t) { return seconds; };
}

struct TimeCase {
    std::int64_t time;
    int offset;
    const char* expected;
};

class IsoTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(IsoTime, HasTheLocalTimeAndItsOffset) {
    EXPECT_EQ(isoTime(GetParam().time, GetParam().offset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Moments, IsoTime,
                         ::testing::Values(TimeCase{kMarch7Noon, 10800, "2024-03-07T15:00:00+03:00"},
                                           TimeCase{kMarch7Noon, 0, "2024-03-07T12:00:00+00:00"},
                                           TimeCase{kMarch7Noon, -12600, "2024-03-07T08:30:00-03:30"},
                                           TimeCase{kMarch7Noon + 43199, 10800, "2024-03-08T02:59:59+03:00"},
                                           TimeCase{1709251199, 0, "2024-02-29T23:59:59+00:00"},
                                           TimeCase{0, 0, "1970-01-01T00:00:00+00:00"},
                                           TimeCase{-1, 0, "1969-12-31T23:59:59+00:00"},
                                           TimeCase{4102444800, 43200, "2100-01-01T12:00:00+12:00"}));

TEST(SystemWallClock, TheOffsetFollowsTheTimeZone) {
    const SystemWallClock clock;
    testing::ScopedEnv zone("TZ", "UTC-3");
    ::tzset();
    EXPECT_EQ(clock.utcOffsetAt(kMarch7Noon), 10800);
    {
        testing::ScopedEnv west("TZ", "UTC+5");
        ::tzset();
        EXPECT_EQ(clock.utcOffsetAt(kMarch7Noon), -18000);
    }
    ::tzset();
}

LineSample fullSample(std::int64_t time) {
    return {time, ModemAnswer::Answered, {8128, 1023, 124, 150, 315, 182, 18633, "ADSL2+"}};
}

TEST(SamplesCsv, HeaderThenOneRowASampleWithEmptyFieldsForMissingValues) {
    LineSample partial = fullSample(kMarch7Noon + 60);
    partial.line.rateUpKbps.reset();
    partial.line.marginUpTenths.reset();
    partial.line.attenuationUpTenths.reset();
    partial.line.marginDownTenths = -5;
    const LineSample silent{kMarch7Noon + 120, ModemAnswer::NoAnswer, {}};
    const LineSample refused{kMarch7Noon + 180, ModemAnswer::Refused, {}};
    const auto csv = samplesCsv({fullSample(kMarch7Noon), partial, silent, refused}, fixedOffset(10800));
    EXPECT_EQ(csv,
              "время,ответ модема,приём (кбит/с),передача (кбит/с),сигнал/шум приём (дБ),сигнал/шум передача (дБ),"
              "затухание приём (дБ),затухание передача (дБ),время работы линии (с),модуляция\r\n"
              "2024-03-07T15:00:00+03:00,да,8128,1023,12.4,15.0,31.5,18.2,18633,ADSL2+\r\n"
              "2024-03-07T15:01:00+03:00,да,8128,,-0.5,,31.5,,18633,ADSL2+\r\n"
              "2024-03-07T15:02:00+03:00,нет,,,,,,,,\r\n"
              "2024-03-07T15:03:00+03:00,неверный пароль,,,,,,,,\r\n");
}

TEST(SamplesCsv, KeepsADotUnderACommaLocale) {
    // Whatever the machine has of a comma locale; the C locale shows nothing, but costs nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        const auto csv = samplesCsv({fullSample(kMarch7Noon)}, fixedOffset(0));
        EXPECT_NE(csv.find(",12.4,15.0,31.5,18.2,"), std::string::npos) << name << "\n" << csv;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

struct FieldCase {
    const char* modulation;
    const char* field;
};

class CsvTextField : public ::testing::TestWithParam<FieldCase> {};

// The modulation comes from the modem: it must not break a row nor run as a spreadsheet formula.
TEST_P(CsvTextField, IsQuotedAndDisarmed) {
    LineSample sample = fullSample(0);
    sample.line.modulation = GetParam().modulation;
    const auto csv = samplesCsv({sample}, fixedOffset(0));
    const auto row = csv.substr(csv.find("\r\n") + 2);
    EXPECT_EQ(row, std::string("1970-01-01T00:00:00+00:00,да,8128,1023,12.4,15.0,31.5,18.2,18633,") + GetParam().field +
                       "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Texts, CsvTextField,
                         ::testing::Values(FieldCase{"G.DMT", "G.DMT"},
                                           FieldCase{"ADSL2+, Annex M", "\"ADSL2+, Annex M\""},
                                           FieldCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                           FieldCase{"=HYPERLINK(1)", "'=HYPERLINK(1)"}, FieldCase{"+1", "'+1"},
                                           FieldCase{"-1,2", "\"'-1,2\""}, FieldCase{"@SUM(A1)", "'@SUM(A1)"}));

const Secrets kSecrets{"superuser", "Adm1n&Pass", "user@provider.ru", "p p+p%", "ключ Wi-Fi 123"};

std::vector<std::string> everySecret() {
    return {kSecrets.adminUser, kSecrets.adminPassword, kSecrets.pppLogin, kSecrets.pppPassword, kSecrets.wifiKey};
}

struct RedactCase {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const RedactCase& c, std::ostream* out) { *out << c.name; }

class WithoutSecrets : public ::testing::TestWithParam<RedactCase> {};

TEST_P(WithoutSecrets, TakesOutEveryFormOfEverySecret) {
    EXPECT_EQ(withoutSecrets(GetParam().text, kSecrets), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WithoutSecrets,
    ::testing::Values(
        RedactCase{"plain", "login user@provider.ru, key ключ Wi-Fi 123.", "login ***, key ***."},
        RedactCase{"query_as_the_program_sends_it", "pppPassword=p%20p%2Bp%25&pppUserName=user@provider.ru",
                   "pppPassword=***&pppUserName=***"},
        RedactCase{"fully_encoded", "u=user%40provider.ru&k=%D0%BA%D0%BB%D1%8E%D1%87%20Wi-Fi%20123", "u=***&k=***"},
        RedactCase{"lower_hex_and_plus", "p=p+p%2bp%25 Adm1n%26Pass", "p=*** ***"},
        RedactCase{"basic_authorization",
                   "Authorization: Basic c3VwZXJ1c2VyOkFkbTFuJlBhc3M=", "Authorization: Basic ***"},
        RedactCase{"repeated_and_adjacent", "superusersuperuser Adm1n&PassAdm1n&Pass", "****** ******"},
        RedactCase{"no_secret", "Скорость:\t\t8128 / 1023", "Скорость:\t\t8128 / 1023"}));

TEST(WithoutSecretsOverlap, TakesTheLongerSecretOutWhole) {
    const Secrets nested{"admin", "admin123", "", "", ""};
    EXPECT_EQ(withoutSecrets("user admin, password admin123!", nested), "user ***, password ***!");
    const Secrets starry{"", "a**", "", "", "**b"};
    // What was put in is not looked into again: "a**" then "b" stays "***b".
    EXPECT_EQ(withoutSecrets("a**b", starry), "***b");
}

TEST(WithoutSecretsEmpty, LeavesTheTextAlone) { EXPECT_EQ(withoutSecrets("admin vusto", Secrets{}), "admin vusto"); }

SupportReportInput reportInput() {
    SupportReportInput input;
    input.now = kMarch7Noon;
    input.model = "ZXDSL 531BII";
    input.firmware = "ZXDSL 531BIIV2.1.0_SIM";
    input.lineReport =
        "Параметры линии\r\n==================================\r\nПродолжительность:\r\n0 дней 05 часов 10 минут 33 "
        "секунд\r\n\r\nМодуляция:\t\tADSL2+\r\nСкорость:\t\t8128 / 1023\r\nСигнал/Шум:\t\t12.4\r\nЗатухание "
        "сигнала:\t31.5\r\n==================================";
    input.connectionsReport = "Подключения\r\nppp_1_50\t1/50\tPPPoE\t10.20.1.50";
    input.wirelessReport = "Беспроводные клиенты\r\n1.  00:1F:3C:5A:7B:01\t00:12:45";
    input.events = {{kMarch7Noon - 86400, EventKind::Resync, 8128, 6144, 1023, 640},
                    {kMarch7Noon - 3600, EventKind::MarginLow, 124, 35, nullopt, nullopt},
                    {kMarch7Noon - 60, EventKind::ModemSilent, nullopt, nullopt, nullopt, nullopt}};
    DailyRanges day;
    day.dayStart = kMarch7Noon - 43200 - 10800;  // local midnight at +03:00
    day.samples = 1440;
    day.answered = 1430;
    day.line.rateDownKbps = {6144, 8128};
    day.line.rateUpKbps = {640, 1023};
    day.line.marginDownTenths = {35, 139};
    day.line.attenuationDownTenths = {315, 315};
    input.days = {day};
    return input;
}

TEST(SupportReport, HoldsTheReportsEventsAndDailyRanges) {
    const auto report = supportReport(reportInput(), Secrets{}, fixedOffset(10800));
    for (const char* part :
         {"Модель: ZXDSL 531BII\n", "Прошивка: ZXDSL 531BIIV2.1.0_SIM\n", "Составлен: 2024-03-07T15:00:00+03:00\n",
          "Скорость:\t\t8128 / 1023\n", "ppp_1_50\t1/50\tPPPoE\t10.20.1.50\n", "00:1F:3C:5A:7B:01\t00:12:45\n",
          "2024-03-06T15:00:00+03:00  Ресинхронизация линии: приём 8128 → 6144 кбит/с, передача "
          "1023 → 640 кбит/с\n",
          "2024-03-07T14:00:00+03:00  Запас сигнал/шум ниже 6.0 дБ: приём 3.5 дБ (было 12.4)\n",
          "2024-03-07T14:59:00+03:00  Модем не отвечает\n", "2024-03-07: опросов 1440, без ответа или с отказом 10\n",
          "Скорость приёма, кбит/с:      6144 … 8128\n", "Сигнал/шум приём, дБ:         3.5 … 13.9\n",
          "Сигнал/шум передача, дБ:      нет данных\n"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n---\n" << report;
    }
    EXPECT_EQ(report.find('\r'), std::string::npos);
}

TEST(SupportReport, SaysSoWhenThereIsNothingRecorded) {
    SupportReportInput input = reportInput();
    input.events.clear();
    input.days.clear();
    const auto report = supportReport(input, Secrets{}, fixedOffset(0));
    EXPECT_NE(report.find("Событий нет\n"), std::string::npos);
    EXPECT_NE(report.find("Записей нет\n"), std::string::npos);
}

// Each secret planted in every text the report is built from; none may come out.
TEST(SupportReport, HoldsNoSecretWhereverTheTextsCarryThem) {
    SupportReportInput input = reportInput();
    std::string planted;
    for (const auto& secret : everySecret()) planted += " [" + secret + "]";
    planted += " pppPassword=p%20p%2Bp%25 Basic c3VwZXJ1c2VyOkFkbTFuJlBhc3M=";
    for (std::string* text :
         {&input.model, &input.firmware, &input.lineReport, &input.connectionsReport, &input.wirelessReport})
        *text += planted;
    const auto report = supportReport(input, kSecrets, fixedOffset(10800));
    for (const auto& secret : everySecret()) EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    for (const char* encoded : {"p%20p%2Bp%25", "c3VwZXJ1c2VyOkFkbTFuJlBhc3M="})
        EXPECT_EQ(report.find(encoded), std::string::npos) << encoded;
    // The rest of the report is still there.
    EXPECT_NE(report.find("Скорость:\t\t8128 / 1023"), std::string::npos);
    EXPECT_NE(report.find("Модель: ZXDSL 531BII [***]"), std::string::npos) << report;
}

}  // namespace
}  // namespace qirvel
