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

}  // namespace qirvel
