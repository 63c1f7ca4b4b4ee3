// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export and the support desk's report.
#include "history/history_export.h"

#include <algorithm>

#include "base/text.h"

namespace qirvel {

namespace {

constexpr const char* kCsvHeader =
    "время,ответ модема,приём (кбит/с),передача (кбит/с),сигнал/шум приём (дБ),сигнал/шум передача (дБ),"
    "затухание приём (дБ),затухание передача (дБ),время работы линии (с),модуляция";

std::string answerText(ModemAnswer answer) {
    switch (answer) {
        case ModemAnswer::Answered: return "да";
        case ModemAnswer::NoAnswer: return "нет";
        case ModemAnswer::Refused: return "неверный пароль";
    }
    return "";
}

template <typename T>
std::string wholeField(const std::optional<T>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string tenthsField(const std::optional<std::int32_t>& value) {
    return value ? formatTenths(*value) : std::string();
}

// The first characters that make a spreadsheet run a text as a formula.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
// After a semicolon a quote mark too: a spreadsheet that splits there sees the raw line, where
// it would open a quoted text that holds a formula.
constexpr std::string_view kPieceFormulaStarts = "=+-@\t\r\"";

// A spreadsheet with the Russian list separator ";" splits the raw line at every semicolon,
// quotes or not; so the text and each piece of it after a semicolon start with a quote mark
// where they would start a formula.
std::string disarmed(std::string_view text) {
    const std::vector<std::string_view> pieces = splitAt(text, ";");
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += ';';
        const std::string_view starts = i == 0 ? kFormulaStarts : kPieceFormulaStarts;
        if (!pieces[i].empty() && starts.find(pieces[i].front()) != std::string_view::npos) out += '\'';
        out += pieces[i];
    }
    return out;
}

// RFC 4180 quoting, for a comma and for the other list separator too.
std::string textField(const std::string& text) {
    const std::string value = disarmed(text);
    if (value.find_first_of(",;\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (const char ch : value) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

std::string percentEncoded(std::string_view text, bool everything, bool lowerHex, bool plusForSpace) {
    const char* digits = lowerHex ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        // The way the program itself sends typed values: only what would break the query.
        const bool breaksQuery =
            byte <= 0x20 || byte >= 0x7F || std::string_view("&#%+=").find(ch) != std::string_view::npos;
        if (plusForSpace && ch == ' ') out += '+';
        else if (everything ? unreserved : !breaksQuery) out += ch;
        else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

// Every form in which a secret may stand in a value, longest first.
std::vector<std::string> secretForms(const std::vector<Secrets>& sets) {
    std::vector<std::string> forms;
    for (const Secrets& secrets : sets) {
        for (const std::string* secret :
             {&secrets.adminUser, &secrets.adminPassword, &secrets.pppLogin, &secrets.pppPassword, &secrets.wifiKey}) {
            if (secret->empty()) continue;
            forms.push_back(*secret);
            // A cell loses its outer blanks on the way in, and so would a secret typed with them.
            forms.push_back(trimSpaces(*secret));
            for (const bool everything : {true, false})
                for (const bool lowerHex : {false, true})
                    for (const bool plusForSpace : {false, true})
                        forms.push_back(percentEncoded(*secret, everything, lowerHex, plusForSpace));
        }
        if (!secrets.adminPassword.empty()) forms.push_back(base64(secrets.adminUser + ":" + secrets.adminPassword));
    }
    std::sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    if (!forms.empty() && forms.back().empty()) forms.pop_back();
    return forms;
}

// The marks that set a value off from a label or from the next value. Those that join the parts
// of one figure, date, time, address or name (". , - / : _ @ + %") are not among them.
bool setsValuesApart(char ch) { return std::string_view(" =&?;\"'()[]<>{}|").find(ch) != std::string_view::npos; }

bool valueStartsAt(std::string_view text, std::size_t at) { return at == 0 || setsValuesApart(text[at - 1]); }

// A full stop, comma, colon or exclamation mark with a blank or the end after it closes a
// sentence or a list item; with more after it, it is inside a figure ("1.5", "1,5", "0:05").
bool valueEndsAt(std::string_view text, std::size_t end) {
    if (end == text.size() || setsValuesApart(text[end])) return true;
    return std::string_view(".,:!").find(text[end]) != std::string_view::npos &&
           (end + 1 == text.size() || setsValuesApart(text[end + 1]));
}

// The longest form that stands as a whole value at this place, or nullptr.
const std::string* secretAt(std::string_view text, std::size_t at, const std::vector<std::string>& forms) {
    if (!valueStartsAt(text, at)) return nullptr;
    for (const std::string& form : forms)
        if (text.compare(at, form.size(), form) == 0 && valueEndsAt(text, at + form.size())) return &form;
    return nullptr;
}

std::string withoutSecrets(std::string_view text, const std::vector<std::string>& forms) {
    std::string out;
    out.reserve(text.size());
    // One pass, the longest form first at each place, never looking into what was put in: a
    // secret that contains another is taken out whole, and "***" cannot complete a secret.
    for (std::size_t at = 0; at < text.size();) {
        const std::string* secret = secretAt(text, at, forms);
        if (secret == nullptr) {
            out += text[at++];
            continue;
        }
        out += "***";
        at += secret->size();
    }
    return out;
}

enum class CharacterRole { Kept, Blank, Dropped };

// The role of the character at the start of text and its length in bytes. UTF-8 decides the
// characters from U+0080 on: a Cyrillic letter's second byte is not a C1 control.
std::pair<CharacterRole, std::size_t> characterAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(0);
    if (lead == '\t' || lead == '\n' || lead == '\v' || lead == '\f' || lead == '\r') return {CharacterRole::Blank, 1};
    if (lead < 0x20 || lead == 0x7F) return {CharacterRole::Dropped, 1};
    const bool continued1 = (byte(1) & 0xC0) == 0x80;
    const bool continued2 = (byte(2) & 0xC0) == 0x80;
    if (lead == 0xC2 && continued1 && byte(1) < 0xA0)  // U+0080 to U+009F, NEL a line break
        return {byte(1) == 0x85 ? CharacterRole::Blank : CharacterRole::Dropped, 2};
    if (lead == 0xD8 && byte(1) == 0x9C) return {CharacterRole::Dropped, 2};  // U+061C
    if (lead == 0xE2 && byte(1) == 0x80 && continued2) {
        const unsigned last = byte(2);
        if (last == 0xA8 || last == 0xA9) return {CharacterRole::Blank, 3};  // line and paragraph separators
        if (last == 0x8E || last == 0x8F || (last >= 0xAA && last <= 0xAE)) return {CharacterRole::Dropped, 3};
    }
    if (lead == 0xE2 && byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9)  // U+2066 to U+2069
        return {CharacterRole::Dropped, 3};
    return {CharacterRole::Kept, 1};
}

std::string withoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool blankPending = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [role, length] = characterAt(text.substr(at));
        if (role == CharacterRole::Blank) blankPending = true;
        if (role == CharacterRole::Kept) {
            if (blankPending && !out.empty() && out.back() != ' ') out += ' ';
            blankPending = false;
            out += text.substr(at, length);
        }
        at += length;
    }
    return out;
}

std::string withLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

const std::string kRuler(34, '=');

std::string rangeText(const ValueRange& range, bool tenths) {
    if (!range.min || !range.max) return "нет данных";
    const auto text = [&](std::int32_t value) { return tenths ? formatTenths(value) : std::to_string(value); };
    return text(*range.min) + " … " + text(*range.max);
}

std::string dayText(const DailyRanges& day, const UtcOffsetAt& utcOffsetAt) {
    const std::int64_t noon = day.dayStart + 43200;
    std::string text = isoDate(noon, utcOffsetAt(noon)) + ": опросов " + std::to_string(day.samples) +
                       ", без ответа или с отказом " + std::to_string(day.samples - day.answered) + "\n";
    const LineRanges& line = day.line;
    text += "  Скорость приёма, кбит/с:      " + rangeText(line.rateDownKbps, false) + "\n";
    text += "  Скорость передачи, кбит/с:    " + rangeText(line.rateUpKbps, false) + "\n";
    text += "  Сигнал/шум приём, дБ:         " + rangeText(line.marginDownTenths, true) + "\n";
    text += "  Сигнал/шум передача, дБ:      " + rangeText(line.marginUpTenths, true) + "\n";
    text += "  Затухание приём, дБ:          " + rangeText(line.attenuationDownTenths, true) + "\n";
    text += "  Затухание передача, дБ:       " + rangeText(line.attenuationUpTenths, true) + "\n";
    return text;
}

}  // namespace

std::string samplesCsv(const std::vector<LineSample>& samples, const UtcOffsetAt& utcOffsetAt) {
    std::string csv = std::string(kCsvHeader) + "\r\n";
    for (const auto& sample : samples) {
        const LineValues& line = sample.line;
        csv += isoTime(sample.time, utcOffsetAt(sample.time)) + "," + answerText(sample.answer) + "," +
               wholeField(line.rateDownKbps) + "," + wholeField(line.rateUpKbps) + "," +
               tenthsField(line.marginDownTenths) + "," + tenthsField(line.marginUpTenths) + "," +
               tenthsField(line.attenuationDownTenths) + "," + tenthsField(line.attenuationUpTenths) + "," +
               wholeField(line.uptimeSeconds) + "," + textField(line.modulation) + "\r\n";
    }
    return csv;
}

std::string reportValue(std::string_view value, const std::vector<Secrets>& secrets) {
    // Controls first: one put inside a secret must not keep it from being found.
    return withoutSecrets(trimSpaces(withoutControls(value)), secretForms(secrets));
}

std::string supportReport(const SupportReportInput& input, const UtcOffsetAt& utcOffsetAt) {
    std::string report = "Отчёт для службы поддержки\n";
    report += "Составлен: " + isoTime(input.now, utcOffsetAt(input.now)) + "\n";
    report += "Модель: " + withLf(input.model) + "\n";
    report += "Прошивка: " + withLf(input.firmware) + "\n\n";
    for (const std::string* section : {&input.lineReport, &input.connectionsReport, &input.wirelessReport}) {
        const std::string text = withLf(*section);
        if (!text.empty()) report += text + "\n\n";
    }
    report += "События за последние 7 дней\n" + kRuler + "\n";
    if (input.events.empty()) report += "Событий нет\n";
    for (const auto& event : input.events)
        report += isoTime(event.time, utcOffsetAt(event.time)) + "  " + eventText(event, input.rules) + "\n";
    report += "\nМинимум и максимум по дням\n" + kRuler + "\n";
    if (input.days.empty()) report += "Записей нет\n";
    for (const auto& day : input.days) report += dayText(day, utcOffsetAt);
    return report;
}

}  // namespace qirvel
