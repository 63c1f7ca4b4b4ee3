// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the core.
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace qirvel {

std::string trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

namespace {

char foldAscii(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

}  // namespace

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = foldAscii(ch);
    return out;
}

// Without a folded copy: the haystack may be a whole page.
bool containsNoCase(std::string_view haystack, std::string_view needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return foldAscii(a) == foldAscii(b); }) != haystack.end();
}

std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (auto found = text.find(separator); found != std::string_view::npos; found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Byte offset of code point number index (or the text's size when it has fewer).
std::size_t offsetOfCodePoint(std::string_view text, std::size_t index) {
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < text.size() && seen < index; ++seen) {
        ++offset;
        while (offset < text.size() && isContinuationByte(static_cast<unsigned char>(text[offset]))) ++offset;
    }
    return offset;
}

}  // namespace

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(text[i])) || i == 0) ++count;
    }
    return count;
}

std::string utf8Prefix(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, offsetOfCodePoint(text, n)));
}

std::string utf8Suffix(std::string_view text, std::size_t n) {
    const std::size_t length = utf8Length(text);
    if (n >= length) return std::string(text);
    return std::string(text.substr(offsetOfCodePoint(text, length - n)));
}

std::string cutToLimit(std::string_view text, std::size_t limit, std::string_view mark) {
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit > mark.size() ? limit - mark.size() : 0;
    // A UTF-8 character is at most four bytes: bytes of another encoding stop this soon too.
    for (int step = 0; step < 3 && cut > 0 && isContinuationByte(static_cast<unsigned char>(text[cut])); ++step) --cut;
    std::string shown(text.substr(0, cut));
    shown.append(mark);
    return shown;
}

std::string percentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char byte : value) {
        const auto ch = static_cast<unsigned char>(byte);
        const bool breaksQuery =
            ch <= 0x20 || ch >= 0x7F || ch == '&' || ch == '#' || ch == '%' || ch == '+' || ch == '=';
        if (!breaksQuery) {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 0x0F];
        }
    }
    return out;
}

std::optional<long long> parseWholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    text = text.substr(first, last - first + 1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int16_t> parseInt16(std::string_view text) {
    const auto value = parseWholeNumber(text);
    if (!value || *value < std::numeric_limits<int16_t>::min() || *value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(*value);
}

namespace {

// Length of the well-formed UTF-8 sequence that starts at text[at], 0 when none does
// (overlong forms, surrogates and values past U+10FFFF are not well-formed).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuationByte(byte(i))) return 0;
    return length;
}

// Windows-1251 from 0x80 to 0xBF; from 0xC0 on it is А to я in order. 0x98 has no letter and
// stands for the control character of its own number, as browsers read it.
constexpr char16_t kWindows1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char16_t fromWindows1251(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kWindows1251High[byte - 0x80];
}

// Every Windows-1251 character lies below U+10000: two or three bytes of UTF-8.
void appendUtf8(std::string& out, char16_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

}  // namespace

std::string readableText(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, at);
        if (length > 0) {
            shown.append(bytes.substr(at, length));
            at += length;
        } else {
            appendUtf8(shown, fromWindows1251(static_cast<unsigned char>(bytes[at])));
            ++at;
        }
    }
    return shown;
}

std::string withLineBreaks(std::string_view text, std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        if (ch != '\r' && ch != '\n') {
            out += ch;
            continue;
        }
        out.append(lineBreak);
        if (ch == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    }
    return out;
}

}  // namespace qirvel
