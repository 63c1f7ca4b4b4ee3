// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the line page's cell texts into numbers, without locale and without guessing.
#include "history/line_sample.h"

#include <array>
#include <tuple>
#include <utility>

namespace qirvel {

namespace {

constexpr std::int64_t kMaxRateKbps = 10'000'000;
constexpr std::int64_t kMaxTenths = 10'000;
constexpr std::size_t kMaxModulationLength = 32;
// More digits than this cannot be a line figure and would overflow the arithmetic.
constexpr std::size_t kMaxDigits = 9;

bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v'; }

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Blanks, and the no-break space in UTF-8 (C2 A0) and in Windows-1251 (A0), which a page's
// "&nbsp;" may leave behind.
std::string_view trimmed(std::string_view text) {
    for (;;) {
        if (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
        else if (text.starts_with("\xC2\xA0")) text.remove_prefix(2);
        else if (!text.empty() && text.front() == '\xA0') text.remove_prefix(1);
        else break;
    }
    for (;;) {
        if (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
        else if (text.ends_with("\xC2\xA0")) text.remove_suffix(2);
        else if (!text.empty() && text.back() == '\xA0') text.remove_suffix(1);
        else break;
    }
    return text;
}

char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The number without a trailing unit of the ones given (with or without a blank before it).
template <std::size_t N>
std::string_view withoutUnit(std::string_view text, const std::array<std::string_view, N>& units) {
    for (const auto unit : units) {
        if (text.size() > unit.size() && equalsIgnoringCase(text.substr(text.size() - unit.size()), unit))
            return trimmed(text.substr(0, text.size() - unit.size()));
    }
    return text;
}

// A decimal number as units of 10^-decimals, rounded half away from zero on the first digit
// beyond; "." or "," before the fraction when allowed.
std::optional<std::int64_t> parseScaled(std::string_view text, int decimals, bool commaAllowed) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t point = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.' || (commaAllowed && text[i] == ',')) {
            point = i;
            break;
        }
    }
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() > kMaxDigits) return std::nullopt;
    if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char ch : whole) {
        if (!isDigit(ch)) return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    for (const char ch : fraction)
        if (!isDigit(ch)) return std::nullopt;
    for (int place = 0; place < decimals; ++place) {
        const auto index = static_cast<std::size_t>(place);
        value = value * 10 + (index < fraction.size() ? fraction[index] - '0' : 0);
    }
    const auto next = static_cast<std::size_t>(decimals);
    if (next < fraction.size() && fraction[next] >= '5') ++value;
    return negative ? -value : value;
}

constexpr std::array<std::string_view, 3> kRateUnits{"kbit/s", "kbps", "kb/s"};
constexpr std::array<std::string_view, 1> kDbUnits{"db"};

}  // namespace

std::optional<std::int64_t> parseUptimeSeconds(std::string_view text) {
    text = trimmed(text);
    std::array<std::int64_t, 4> parts{};
    std::size_t count = 0;
    for (;;) {
        const auto colon = text.find(':');
        const std::string_view part = text.substr(0, colon);
        if (count == parts.size() || part.empty() || part.size() > kMaxDigits) return std::nullopt;
        std::int64_t value = 0;
        for (const char ch : part) {
            if (!isDigit(ch)) return std::nullopt;
            value = value * 10 + (ch - '0');
        }
        parts[count++] = value;
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (count != parts.size()) return std::nullopt;
    return parts[0] * 86400 + parts[1] * 3600 + parts[2] * 60 + parts[3];
}

std::optional<std::int32_t> parseRateKbps(std::string_view text) {
    const auto value = parseScaled(withoutUnit(trimmed(text), kRateUnits), 0, false);
    if (!value || *value < 0 || *value > kMaxRateKbps) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int32_t> parseTenthsOfDb(std::string_view text) {
    const auto value = parseScaled(withoutUnit(trimmed(text), kDbUnits), 1, true);
    if (!value || *value < -kMaxTenths || *value > kMaxTenths) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

SplitPair splitPair(std::string_view text) {
    constexpr std::string_view kSeparator = " / ";
    const auto at = text.find(kSeparator);
    if (at == std::string_view::npos) return {text, std::nullopt};
    if (text.find(kSeparator, at + 1) != std::string_view::npos) return {};
    return {text.substr(0, at), text.substr(at + kSeparator.size())};
}

std::string cleanModulation(std::string_view text) {
    text = trimmed(text);
    std::string clean;
    bool lastReplaced = false;
    for (const char ch : text) {
        if (clean.size() == kMaxModulationLength) break;
        if (ch >= ' ' && ch <= '~') {
            clean += ch;
            lastReplaced = false;
        } else if (!lastReplaced) {
            clean += '?';
            lastReplaced = true;
        }
    }
    return clean;
}

LineValues parseLineCells(const LineCells& cells) {
    const auto pairOf = [](std::string_view text, auto parse) {
        const SplitPair pair = splitPair(text);
        using Value = decltype(parse(std::string_view()));
        return std::pair<Value, Value>{pair.down ? parse(*pair.down) : Value(), pair.up ? parse(*pair.up) : Value()};
    };
    LineValues values;
    std::tie(values.rateDownKbps, values.rateUpKbps) = pairOf(cells.speed, parseRateKbps);
    std::tie(values.marginDownTenths, values.marginUpTenths) = pairOf(cells.signalNoise, parseTenthsOfDb);
    std::tie(values.attenuationDownTenths, values.attenuationUpTenths) = pairOf(cells.attenuation, parseTenthsOfDb);
    values.uptimeSeconds = parseUptimeSeconds(cells.uptime);
    values.modulation = cleanModulation(cells.modulation);
    return values;
}

}  // namespace qirvel
