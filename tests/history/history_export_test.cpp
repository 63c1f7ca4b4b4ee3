// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export and the support report: times with their offset, a dot whatever the locale,
// empty fields for missing values, no formula for a spreadsheet, and the values the report
// carries from the modem without secrets or control characters, their figures whole.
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
                                           FieldCase{"-1,2", "\"'-1,2\""}, FieldCase{"@SUM(A1)", "'@SUM(A1)"},
                                           // Read with the Russian list separator ";", each piece is a cell.
                                           FieldCase{"x;=1+1", "\"x;'=1+1\""}, FieldCase{"G.DMT;ADSL2+", "\"G.DMT;ADSL2+\""},
                                           FieldCase{"=1;+2;-3;@4;\t5", "\"'=1;'+2;'-3;'@4;'\t5\""},
                                           FieldCase{"a;\"=1\"", "\"a;'\"\"=1\"\"\""}, FieldCase{"a;;b", "\"a;;b\""}));

const Secrets kSecrets{"superuser", "Adm1n&Pass", "user@provider.ru", "p p+p%", "ключ Wi-Fi 123"};
// As short as a subscriber may choose them, and found in every date and figure.
const Secrets kShortSecrets{"admin", "1", "", "2026", "0"};

struct ValueCase {
    const char* name;
    Secrets secrets;
    std::string value;
    std::string expected;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class ReportValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReportValue, TakesOutASecretWhereItStandsAsAWholeValueAndNowhereElse) {
    EXPECT_EQ(reportValue(GetParam().value, {GetParam().secrets}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReportValue,
    ::testing::Values(
        ValueCase{"whole_cell", kSecrets, "Adm1n&Pass", "***"},
        ValueCase{"after_a_label", kSecrets, "key: ключ Wi-Fi 123", "key: ***"},
        ValueCase{"in_a_sentence", kSecrets, "login user@provider.ru, key ключ Wi-Fi 123.", "login ***, key ***."},
        ValueCase{"query_as_the_program_sends_it", kSecrets, "pppPassword=p%20p%2Bp%25&pppUserName=user@provider.ru",
                  "pppPassword=***&pppUserName=***"},
        ValueCase{"fully_encoded", kSecrets, "u=user%40provider.ru&k=%D0%BA%D0%BB%D1%8E%D1%87%20Wi-Fi%20123",
                  "u=***&k=***"},
        ValueCase{"lower_hex_and_plus", kSecrets, "p=p+p%2bp%25 Adm1n%26Pass", "p=*** ***"},
        ValueCase{"basic_authorization", kSecrets, "Authorization: Basic c3VwZXJ1c2VyOkFkbTFuJlBhc3M=",
                  "Authorization: Basic ***"},
        ValueCase{"repeated", kSecrets, "superuser (superuser) \"Adm1n&Pass\"", "*** (***) \"***\""},
        ValueCase{"no_secret", kSecrets, "8128", "8128"},
        ValueCase{"typed_with_outer_blanks", Secrets{"", " Adm1n ", "", "", ""}, " Adm1n ", "***"},
        ValueCase{"blanks_only", Secrets{"", "   ", "", "", ""}, "a   b ", "a   b"},
        ValueCase{"short_whole_cells", kShortSecrets, "2026", "***"},
        ValueCase{"short_after_a_word", kShortSecrets, "Up 1", "Up ***"},
        ValueCase{"short_in_a_query", kShortSecrets, "pass=1&psk=0;x", "pass=***&psk=***;x"},
        ValueCase{"short_after_a_colon_and_blank", kShortSecrets, "ключ: 0.", "ключ: ***."},
        ValueCase{"short_in_figures", kShortSecrets, "8128", "8128"},
        ValueCase{"short_in_a_pair", kShortSecrets, "8128 / 1023", "8128 / 1023"},
        ValueCase{"short_in_a_date", kShortSecrets, "2026-03-07T15:00:00+03:00", "2026-03-07T15:00:00+03:00"},
        ValueCase{"short_in_a_decimal", kShortSecrets, "1.5", "1.5"},
        ValueCase{"short_in_a_pvc", kShortSecrets, "0/35", "0/35"},
        ValueCase{"short_in_an_uptime", kShortSecrets, "0:05:10:1", "0:05:10:1"},
        ValueCase{"short_in_an_address", kShortSecrets, "10.0.0.1", "10.0.0.1"},
        ValueCase{"short_in_a_firmware", kShortSecrets, "ZXDSL 531BIIV2.1.0_2026", "ZXDSL 531BIIV2.1.0_2026"},
        ValueCase{"short_in_a_word", kShortSecrets, "administrator", "administrator"}));

TEST(ReportValueSets, TakesOutTheSecretsOfEverySet) {
    const Secrets typed{"", "", "ppp9999999@kvt", "typedPassword", ""};
    EXPECT_EQ(reportValue("superuser ppp9999999@kvt typedPassword", {kSecrets, typed}), "*** *** ***");
}

TEST(ReportValueOverlap, TakesTheLongerSecretOutWhole) {
    const Secrets nested{"admin", "admin123", "", "", ""};
    EXPECT_EQ(reportValue("user admin, password admin123!", {nested}), "user ***, password ***!");
}

TEST(ReportValueEmpty, LeavesTheTextAlone) { EXPECT_EQ(reportValue("admin vusto", {Secrets{}}), "admin vusto"); }

struct ControlCase {
    const char* name;
    std::string value;
    std::string expected;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class ReportValueControls : public ::testing::TestWithParam<ControlCase> {};

// A modem's cell must not open lines or columns of its own, drive a terminal or turn the text.
TEST_P(ReportValueControls, AreTakenOut) {
    EXPECT_EQ(reportValue(GetParam().value, {Secrets{"", "", "", "2026", ""}}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReportValueControls,
    ::testing::Values(ControlCase{"line_breaks", "Up\r\n\r\nPPPoE\n", "Up PPPoE"},
                      ControlCase{"tab_vertical_tab_form_feed", "a\tb\vc\fd", "a b c d"},
                      ControlCase{"escape_sequence", "\x1b[2J\x1b]0;x\x07ok", "[2J]0;xok"},
                      ControlCase{"nul_and_del", std::string("a\0b\x7f", 4), "ab"},
                      ControlCase{"c1_controls", "a\xc2\x9b" "2Jb\xc2\x80", "a2Jb"},
                      ControlCase{"next_line", "a\xc2\x85" "b", "a b"},
                      ControlCase{"line_and_paragraph_separators", "a\u2028b\u2029c", "a b c"},
                      ControlCase{"bidi_overrides", "\u202eabc\u202c \u202a\u202b\u202d", "abc"},
                      ControlCase{"bidi_isolates_and_marks", "a\u2066\u2067\u2068\u2069\u200e\u200f\u061cb", "ab"},
                      ControlCase{"cyrillic_and_signs_stay", "Модуляция — Мощность… № ¹ ±", "Модуляция — Мощность… № ¹ ±"},
                      ControlCase{"a_control_inside_a_secret", std::string("20\x00" "26", 5), "***"},
                      ControlCase{"a_bidi_mark_inside_a_secret", "pass=20\u200e26", "pass=***"}));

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
    const auto report = supportReport(reportInput(), fixedOffset(10800));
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
    const auto report = supportReport(input, fixedOffset(0));
    EXPECT_NE(report.find("Событий нет\n"), std::string::npos);
    EXPECT_NE(report.find("Записей нет\n"), std::string::npos);
}

}  // namespace
}  // namespace qirvel
