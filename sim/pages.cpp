// SPDX-License-Identifier: GPL-3.0-or-later
// Page builders of the simulated modem.
#include "pages.h"

#include <cstdio>
#include <initializer_list>
#include <tuple>
#include <vector>

namespace zxdsl {

namespace {

using Cells = std::vector<std::string>;

std::string escapeHtml(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else if (ch == '&') out += "&amp;";
        else out += ch;
    }
    return out;
}

std::string row(const Cells& cells) {
    std::string out = "<tr>";
    for (const auto& cell : cells) out += "<td>" + escapeHtml(cell) + "</td>";
    return out + "</tr>\n";
}

std::string page(std::string_view title, const std::vector<Cells>& rows) {
    std::string out = "<html>\n<head><title>" + std::string(title) + "</title></head>\n<body>\n<table border=\"1\">\n";
    for (const auto& cells : rows) out += row(cells);
    return out + "</table>\n</body>\n</html>\n";
}

std::int64_t wholeSeconds(Clock::duration elapsed) {
    return std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
}

std::string twoDigits(std::int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

// hours:minutes:seconds, hours not wrapped at a day.
std::string formatHoursClock(std::int64_t seconds) {
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

bool isModel(std::string_view model, std::initializer_list<std::string_view> models) {
    for (const auto name : models)
        if (model == name) return true;
    return false;
}

bool isModel(const ModemState& state, std::initializer_list<std::string_view> models) {
    return isModel(state.model(), models);
}

// The line figures every layout shows; only their places differ.
struct LineFigures {
    std::string modulation;
    std::string uptime;
    std::string rateDown, rateUp;
    std::string snrDown, snrUp;
    std::string attenuationDown, attenuationUp;
};

LineFigures lineFigures(const std::string& model, const LineReading& line) {
    LineFigures figures;
    figures.modulation = isModel(model, {"ZXDSL 831", "ZXDSL 831C"}) ? "G.DMT" : "ADSL2+";
    figures.uptime = formatDaysClock(std::chrono::seconds(line.uptimeSeconds));
    figures.rateDown = std::to_string(line.rateDownKbps);
    figures.rateUp = std::to_string(line.rateUpKbps);
    figures.snrDown = formatTenths(line.marginDownTenths);
    figures.snrUp = formatTenths(line.marginUpTenths);
    figures.attenuationDown = formatTenths(line.attenuationDownTenths);
    figures.attenuationUp = formatTenths(line.attenuationUpTenths);
    return figures;
}

// ZXDSL 531BII and ZXDSL 831AII: the pair of speeds in one row, single SNR and attenuation.
std::string compactLinePage(const LineFigures& f) {
    return page("ADSL Statistics", {
                                       {"Modulation", f.modulation},
                                       {"Line Uptime", f.uptime},
                                       {"Downstream Rate (Kbps)", f.rateDown, "Upstream Rate (Kbps)", f.rateUp},
                                       {"Line Status", "Showtime"},
                                       {"SNR Margin (dB)", f.snrDown, "Attenuation (dB)", f.attenuationDown},
                                       {"Output Power (dBm)", "19.8", "Upstream Power (dBm)", "12.1"},
                                   });
}

// ZXDSL 831 and ZXDSL 831C: a downstream/upstream column pair per figure.
std::string columnLinePage(const LineFigures& f) {
    return page("ADSL Line Information", {
                                             {"Modulation", f.modulation},
                                             {"Line Status", "Showtime", "Uptime", f.uptime},
                                             {"Parameter", "Downstream", "Upstream"},
                                             {"Channel", "Interleave", "Interleave"},
                                             {"Rate (Kbps)", f.rateDown, f.rateUp},
                                             {"Attainable Rate (Kbps)", "10240", "1180"},
                                             {"SNR Margin (dB)", f.snrDown, f.snrUp},
                                             {"Attenuation (dB)", f.attenuationDown, f.attenuationUp},
                                             {"Output Power (dBm)", "19.8", "12.1"},
                                         });
}

// ZXDSL 831CII: column pairs, with the rate at the bottom of a longer table.
std::string longColumnLinePage(const LineFigures& f) {
    return page("ADSL Statistics", {
                                       {"Modulation", f.modulation},
                                       {"Line Status", "Showtime", "Uptime", f.uptime},
                                       {"Parameter", "Downstream", "Upstream"},
                                       {"Line Coding", "Trellis On", "Trellis On"},
                                       {"Channel", "Interleave", "Interleave"},
                                       {"Attainable Rate (Kbps)", "10240", "1180"},
                                       {"Output Power (dBm)", "19.8", "12.1"},
                                       {"SNR Margin (dB)", f.snrDown, f.snrUp},
                                       {"Attenuation (dB)", f.attenuationDown, f.attenuationUp},
                                       {"CRC Errors", "0", "0"},
                                       {"FEC Errors", "12", "0"},
                                       {"Rate (Kbps)", f.rateDown, f.rateUp},
                                   });
}

std::string pvcText(const WanConnection& connection) {
    return std::to_string(connection.vpi) + "/" + std::to_string(connection.vci);
}

// A PPPoE address that changes with every relogin, as a provider's would.
std::string wanAddress(const WanConnection& connection, int relogins) {
    if (connection.bridged) return "N/A";
    return "10." + std::to_string(20 + relogins % 200) + "." + std::to_string(connection.vpi % 256) + "." +
           std::to_string(connection.vci % 256);
}

std::string interfaceName(const WanConnection& connection) {
    return "nas_" + std::to_string(connection.vpi) + "_" + std::to_string(connection.vci);
}

Cells wanRow(const WanConnection& connection, int relogins) {
    const std::string protocol = connection.bridged ? "Bridge" : "PPPoE";
    return {connection.name,
            pvcText(connection),
            "UBR",
            protocol,
            "Disabled",
            wanAddress(connection, relogins),
            connection.bridged ? "Up Bridged" : "Up PPPoE"};
}

// ZXDSL 831CII lists the PVC first and the service name in the middle.
Cells wanRowPvcFirst(const WanConnection& connection, int relogins) {
    return {pvcText(connection),
            "-1",
            "1",
            "UBR",
            connection.name,
            interfaceName(connection),
            connection.bridged ? "Bridge" : "PPPoE",
            "Disabled",
            "Disabled",
            "Connected",
            wanAddress(connection, relogins)};
}

struct InterfaceCounters {
    std::string name;
    std::int64_t receivedBytes;
    std::int64_t sentBytes;
};

// Each interface grows at its own share of the rate, so rates differ between rows.
InterfaceCounters counters(std::string name, int index, std::int64_t receivedPermille, std::int64_t sentPermille,
                           std::int64_t bytesAtRate) {
    return {std::move(name), 1'000'000 * (index + 1) + 12'345 + bytesAtRate * receivedPermille / 1000,
            250'000 * (index + 1) + 678 + bytesAtRate * sentPermille / 1000};
}

Cells counterRow(const InterfaceCounters& c) {
    return {c.name, std::to_string(c.receivedBytes), std::to_string(c.receivedBytes / 1000), "0",
            "0",    std::to_string(c.sentBytes),     std::to_string(c.sentBytes / 1000),     "0",
            "0"};
}

}  // namespace

std::string formatDaysClock(Clock::duration elapsed) {
    const auto seconds = wholeSeconds(elapsed);
    return std::to_string(seconds / 86400) + ":" + twoDigits(seconds / 3600 % 24) + ":" + twoDigits(seconds / 60 % 60) +
           ":" + twoDigits(seconds % 60);
}

std::string infoPage(const std::string& model, bool softwareRow) {
    return page("Device Information",
                {
                    {"Board ID", "ZXSIM-A1"},
                    {"Serial Number", "ZT0SIM000127"},
                    {softwareRow ? "Software Version:" : "Firmware Version", model + "V2.1.0_SIM"},
                    {"Bootloader Version", "1.0.38-sim"},
                    {"Wireless Driver Version", "4.150.10.5"},
                });
}

std::string lineStatisticsPage(std::string_view path, const std::string& model, const LineReading& line) {
    const auto figures = lineFigures(model, line);
    if (path == "/infodsl.htm") return columnLinePage(figures);
    if (path == "/infodsl.html")
        return isModel(model, {"ZXDSL 831", "ZXDSL 831C"}) ? columnLinePage(figures) : compactLinePage(figures);
    return isModel(model, {"ZXDSL 831CII"}) ? longColumnLinePage(figures) : compactLinePage(figures);
}

std::string wanConnectionsPage(const ModemState& state) {
    const bool pvcFirst = isModel(state, {"ZXDSL 831CII"});
    std::vector<Cells> rows;
    if (pvcFirst)
        rows.push_back({"VPI/VCI", "VLAN ID", "Con. ID", "Category", "Service", "Interface", "Protocol", "IGMP", "QoS",
                        "State", "WAN IP"});
    else rows.push_back({"Service", "VPI/VCI", "Category", "Protocol", "IGMP", "IP Address", "Status"});
    for (const auto& connection : state.connections())
        rows.push_back(pvcFirst ? wanRowPvcFirst(connection, state.relogins()) : wanRow(connection, state.relogins()));
    return page("WAN Connections", rows);
}

std::string wirelessClientsPage(const PageMoment& moment) {
    const auto sinceBoot = wholeSeconds(moment.state.sinceBoot(moment.now));
    const auto station = [&](std::string mac, std::int64_t connectedBefore) -> Cells {
        return {std::move(mac), formatHoursClock(connectedBefore + sinceBoot), "Yes", "ZXDSL_SIM", "wl0"};
    };
    return page("Wireless Stations", {
                                         {"Wireless Stations"},
                                         {"Stations that are associated and authenticated with the access point"},
                                         {"MAC", "Time", "Authorized", "SSID", "Interface"},
                                         station("00:1F:3C:5A:7B:01", 765),
                                         station("00:1F:3C:5A:7B:02", 3723),
                                         station("00:1F:3C:5A:7B:03", 42),
                                     });
}

std::string interfaceCountersPage(const PageMoment& moment, std::int64_t bytesPerSecond) {
    const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(moment.state.sinceBoot(moment.now));
    const std::int64_t bytesAtRate = elapsedMs.count() * bytesPerSecond / 1000;
    std::vector<Cells> rows = {
        {"Interface", "Received", "", "", "", "Transmitted"},
        {"", "Bytes", "Pkts", "Errs", "Drops", "Bytes", "Pkts", "Errs", "Drops"},
    };
    int index = 0;
    for (const auto& [name, received, sent] : std::initializer_list<std::tuple<const char*, int, int>>{
             {"br0", 1000, 250}, {"eth0", 600, 150}, {"usb0", 300, 80}, {"wlan0", 100, 20}}) {
        rows.push_back(counterRow(counters(name, index++, received, sent, bytesAtRate)));
    }
    int wanNumber = 1;
    for (const auto& connection : moment.state.connections()) {
        rows.push_back(
            counterRow(counters(interfaceName(connection), index++, 800 / wanNumber, 200 / wanNumber, bytesAtRate)));
        ++wanNumber;
    }
    return page("Interface Statistics", rows);
}

std::string okPage() { return page("Done", {{"OK"}}); }

std::string errorPage(const std::string& message) { return page("Error", {{"Error", message}}); }

std::string unauthorizedPage() {
    return "<html>\n<head><title>401 Unauthorized</title></head>\n<body>\n<h1>401 Unauthorized</h1>\n"
           "<p>Access to this page requires a valid user name and password.</p>\n</body>\n</html>\n";
}

}  // namespace zxdsl
