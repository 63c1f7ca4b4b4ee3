// Console probes: the exact Windows lines and the values a POSIX starter maps onto its tools.
#include "dialup/probes.h"

#include <arpa/inet.h>

#include <algorithm>

namespace qirvel {

namespace {

// Keeps the console open after the probe ends, with command extensions on.
constexpr char kConsolePrefix[] = "cmd /x/k ";

constexpr std::size_t kMaxHostNameLength = 253;
constexpr std::size_t kMaxLabelLength = 63;

// ASCII only, whatever locale the toolkit has set.
bool isLetterDigitOrHyphen(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-';
}

bool isLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabelLength) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(), isLetterDigitOrHyphen);
}

bool isHostName(std::string_view text) {
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    if (text.empty() || text.size() > kMaxHostNameLength) return false;
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        if (!isLabel(text.substr(start, dot - start))) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool isAddress(std::string_view text) {
    const std::string terminated(text);
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, terminated.c_str(), buffer) == 1 ||
           ::inet_pton(AF_INET6, terminated.c_str(), buffer) == 1;
}

}  // namespace

ShellCommand ipConfigCommand() {
    return {CommandKind::IpConfig, {}, std::string(kConsolePrefix) + "ipconfig"};
}

ShellCommand pingCommand(const std::string& address) {
    return {CommandKind::Ping, {address}, kConsolePrefix + ("ping " + address)};
}

ShellCommand telnetCommand(const std::string& host, int port) {
    const std::string portText = std::to_string(port);
    return {CommandKind::Telnet, {host, portText}, kConsolePrefix + ("telnet " + host + " " + portText)};
}

ShellCommand traceRouteCommand(const std::string& site) {
    return {CommandKind::TraceRoute, {site}, kConsolePrefix + ("tracert -d " + site)};
}

bool isHostNameOrAddress(std::string_view text) {
    // Bounded before the address parser sees it, and no embedded zero byte can shorten it.
    if (text.size() > kMaxHostNameLength + 1 || text.find('\0') != std::string_view::npos) return false;
    return isHostName(text) || isAddress(text);
}

}  // namespace qirvel
