// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the simulator's command line.
#include "options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace zxdsl {

const char* const kUsage =
    "usage: zxdsl-sim --listen ADDR:PORT [options]\n"
    "Simulates the web administration interface of a ZTE ZXDSL modem on a loopback address.\n"
    "\n"
    "  --listen ADDR:PORT      127.0.0.0/8, ::1 or localhost; port 0 picks a free one (required)\n"
    "  --model NAME            model name the modem reports (default \"ZXDSL 531BII\")\n"
    "  --user U --password P   basic authentication credentials (default admin / vusto)\n"
    "  --log FILE              append one JSON line per modem request\n"
    "  --lifetime SECONDS      exit by itself after that long (default 14400)\n"
    "  --rate BYTES_PER_SECOND growth of the interface byte counters (default 125000)\n"
    "  --clock real|manual     manual: uptime, counters and the line move only on\n"
    "                          GET /sim/clock?advance=SECONDS (default real)\n"
    "  --seed N                seed of the line's noise and of the rates after a resync\n"
    "  --snr-noise DB          the margins wander up to DB around their value (default 0)\n"
    "  --resync-every SECONDS  the line resyncs on this schedule of the clock (default never)\n"
    "  --fault KIND[:PATH]     misbehave for one path or all (repeatable); KIND is one of\n"
    "                          refuse hang drip drip-body truncate huge garbage\n"
    "                          unauthorized unauthorized-empty slow missing stale-removal\n"
    "  --disconnect-page PATH  the modem knows only this one of /disconnect.cgi and\n"
    "                          /disconnect.html; the other one is not found\n"
    "  --software-row          name the model in a \"Software Version:\" row of /info.html\n"
    "  --empty-wan             start without any WAN connection\n"
    "  --wan NAME@VPI/VCI      start with this WAN connection too (repeatable; bridged when\n"
    "                          NAME starts with br_, else PPPoE; two may share a PVC)\n"
    "  --help                  this text\n";

namespace {

std::optional<std::int64_t> parseNumber(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::int64_t wholeNumber(const std::string& option, const std::string& text, std::int64_t minimum) {
    const auto value = parseNumber(text);
    if (!value || *value < minimum)
        throw std::invalid_argument(option + " needs a whole number from " + std::to_string(minimum) + ", not \"" +
                                    text + "\"");
    return *value;
}

bool fillIpv4(const std::string& host, ListenAddress& address) {
    sockaddr_in ipv4{};
    ipv4.sin_family = AF_INET;
    if (::inet_pton(AF_INET, host.c_str(), &ipv4.sin_addr) != 1) return false;
    if ((ntohl(ipv4.sin_addr.s_addr) >> 24) != 127) return false;
    ipv4.sin_port = htons(static_cast<std::uint16_t>(address.port));
    std::memcpy(&address.socketAddress, &ipv4, sizeof ipv4);
    address.socketAddressLength = sizeof ipv4;
    return true;
}

void fillIpv6Loopback(ListenAddress& address) {
    sockaddr_in6 ipv6{};
    ipv6.sin6_family = AF_INET6;
    ipv6.sin6_addr = in6addr_loopback;
    ipv6.sin6_port = htons(static_cast<std::uint16_t>(address.port));
    std::memcpy(&address.socketAddress, &ipv6, sizeof ipv6);
    address.socketAddressLength = sizeof ipv6;
}

// "1.5" as 15 tenths; whole dB are fine too.
int noiseTenths(const std::string& option, const std::string& text) {
    const auto point = text.find('.');
    const std::string digits = point == std::string::npos ? text + "0" : text.substr(0, point) + text.substr(point + 1);
    const bool shaped = !text.empty() && text.front() != '.' &&
                        (point == std::string::npos || point + 2 == text.size()) &&
                        digits.find_first_not_of("0123456789") == std::string::npos;
    const auto tenths = shaped ? parseNumber(digits) : std::nullopt;
    if (!tenths || *tenths > 300)
        throw std::invalid_argument(option + " needs dB from 0 to 30 with at most one decimal, not \"" + text + "\"");
    return static_cast<int>(*tenths);
}

std::pair<std::string, Fault> parseFaultOption(const std::string& text) {
    const auto colon = text.find(':');
    const auto kind = parseFaultKind(text.substr(0, colon));
    if (!kind) throw std::invalid_argument("unknown fault \"" + text.substr(0, colon) + "\"");
    return {colon == std::string::npos ? std::string() : text.substr(colon + 1), Fault{*kind, defaultFaultMs(*kind)}};
}

// "pppoe_1_50@1/50".
WanConnection parseWanOption(const std::string& text) {
    const auto at = text.rfind('@');
    const auto slash = text.find('/', at == std::string::npos ? 0 : at);
    const auto vpi = at == std::string::npos || slash == std::string::npos
                         ? std::nullopt
                         : parseNumber(text.substr(at + 1, slash - at - 1));
    const auto vci = vpi ? parseNumber(text.substr(slash + 1)) : std::nullopt;
    if (at == 0 || !vpi || !vci || *vpi < 0 || *vpi > 255 || *vci < 0 || *vci > 65535)
        throw std::invalid_argument("--wan takes NAME@VPI/VCI, such as pppoe_1_50@1/50, not \"" + text + "\"");
    const std::string name = text.substr(0, at);
    return WanConnection{static_cast<int>(*vpi), static_cast<int>(*vci), name, name.rfind("br_", 0) == 0, "", ""};
}

}  // namespace

std::optional<ListenAddress> parseLoopbackAddress(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const auto port = parseNumber(text.substr(colon + 1));
    if (!port || *port < 0 || *port > 65535) return std::nullopt;
    ListenAddress address;
    address.shownHost = text.substr(0, colon);
    address.port = static_cast<int>(*port);
    const auto& host = address.shownHost;
    if (host == "::1" || host == "[::1]") {
        fillIpv6Loopback(address);
        return address;
    }
    if (fillIpv4(host == "localhost" ? "127.0.0.1" : host, address)) return address;
    return std::nullopt;
}

SimOptions parseOptions(const std::vector<std::string>& arguments) {
    SimOptions options;
    bool listenGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& option = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--help") options.help = true;
        else if (option == "--software-row") options.softwareRow = true;
        else if (option == "--empty-wan") options.emptyWan = true;
        else if (option == "--wan") options.connections.push_back(parseWanOption(value()));
        else if (option == "--listen") {
            const auto& text = value();
            const auto address = parseLoopbackAddress(text);
            if (!address)
                throw std::invalid_argument(
                    "--listen takes a loopback ADDR:PORT (127.0.0.0/8, ::1, localhost), not \"" + text + "\"");
            options.listen = *address;
            listenGiven = true;
        } else if (option == "--model") options.model = value();
        else if (option == "--user") options.user = value();
        else if (option == "--password") options.password = value();
        else if (option == "--log") options.logPath = value();
        else if (option == "--lifetime") options.lifetimeSeconds = wholeNumber(option, value(), 1);
        else if (option == "--rate") options.bytesPerSecond = wholeNumber(option, value(), 0);
        else if (option == "--clock") {
            const auto& text = value();
            if (text == "real") options.clock = ClockMode::Real;
            else if (text == "manual") options.clock = ClockMode::Manual;
            else throw std::invalid_argument("--clock takes real or manual, not \"" + text + "\"");
        } else if (option == "--seed") options.line.seed = static_cast<std::uint64_t>(wholeNumber(option, value(), 0));
        else if (option == "--snr-noise") options.line.marginNoiseTenths = noiseTenths(option, value());
        else if (option == "--resync-every") {
            // Ten years at most keeps the schedule's millisecond arithmetic far from overflowing.
            options.line.resyncEverySeconds = wholeNumber(option, value(), 1);
            if (options.line.resyncEverySeconds > 10LL * 366 * 86400)
                throw std::invalid_argument("--resync-every takes at most ten years of seconds");
        } else if (option == "--fault") options.faults.push_back(parseFaultOption(value()));
        else if (option == "--disconnect-page") {
            options.disconnectPage = value();
            if (options.disconnectPage != "/disconnect.cgi" && options.disconnectPage != "/disconnect.html")
                throw std::invalid_argument("--disconnect-page takes /disconnect.cgi or /disconnect.html, not \"" +
                                            options.disconnectPage + "\"");
        } else throw std::invalid_argument("unknown option \"" + option + "\"");
    }
    if (!listenGiven && !options.help) throw std::invalid_argument("--listen ADDR:PORT is required");
    return options;
}

}  // namespace zxdsl
