// SPDX-License-Identifier: GPL-3.0-or-later
// Host names, addresses and ports as the program accepts them from the user.
#include "base/host_names.h"

#include <algorithm>
#include <string>

#include "base/ip_literals.h"
#include "base/text.h"

namespace qirvel {

namespace {

constexpr std::size_t kMaxHostNameLength = 253;
constexpr std::size_t kMaxLabelLength = 63;
constexpr long long kHighestPort = 65535;

// ASCII only, whatever locale the toolkit has set.
bool isLetterDigitOrHyphen(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-';
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool isLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabelLength) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(), isLetterDigitOrHyphen);
}

// Bounded before the address parser sees it, and no embedded zero byte can shorten it.
bool plausibleLength(std::string_view text) {
    return text.size() <= kMaxHostNameLength + 1 && text.find('\0') == std::string_view::npos;
}

}  // namespace

bool isHostName(std::string_view text) {
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    if (text.empty() || text.size() > kMaxHostNameLength) return false;
    for (const std::string_view label : splitAt(text, "."))
        if (!isLabel(label)) return false;
    return true;
}

bool isIpv6Address(std::string_view text) { return plausibleLength(text) && isIpv6Literal(std::string(text)); }

bool isHostNameOrAddress(std::string_view text) {
    if (!plausibleLength(text)) return false;
    const std::string terminated(text);
    return isHostName(text) || isIpv4Literal(terminated) || isIpv6Literal(terminated);
}

std::optional<uint16_t> parsePort(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
    const auto value = parseWholeNumber(text);
    if (!value || *value < 1 || *value > kHighestPort) return std::nullopt;
    return static_cast<uint16_t>(*value);
}

}  // namespace qirvel
