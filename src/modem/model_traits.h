// SPDX-License-Identifier: GPL-3.0-or-later
// What each modem model decides: one row per model, looked up once by its name.
#pragma once

#include <string_view>
#include <vector>

namespace qirvel {

// One value of the line report: a cell of a row, or two cells of that row shown as "a / b".
struct LineField {
    static constexpr int kNoPair = -1;
    int row = 0;
    int cell = 0;
    int pairedCell = kNoPair;
    bool paired() const { return pairedCell != kNoPair; }
};

// Where a model's line statistics page keeps each value.
struct LineLayout {
    LineField uptime;
    LineField modulation;
    LineField speed;
    LineField signalNoise;
    LineField attenuation;
};

// How the model offers the IPTV check box of the main window.
enum class IptvOffer {
    Offered,      // visible, enabled, to be ticked
    Hidden,       // unchecked and hidden: the model has no IPTV set-up
    PresetOnLan1  // shown disabled with its own caption: the model comes with IPTV on LAN-1
};

// How the model's WAN connection page lays out a connection row.
enum class ConnectionRows {
    NameFirst,  // cell 0 name, 1 PVC, 5 WAN IP, 6 a status phrase
    PvcFirst    // cell 0 PVC, 4 name, 9 state, 10 WAN IP
};

struct ModelTraits {
    std::string_view name;  // empty for every model the table does not know
    bool listed = false;    // offered in the model selection list, in table order
    bool hasWifi = false;   // Wi-Fi key, wireless clients and the speed meter
    IptvOffer iptv = IptvOffer::Offered;
    bool takesIptvGroup = false;  // the IPTV interface group request
    bool choosesPort = false;     // the interface dialog, the address by port, the USB port group
    bool ownPvcRequests = false;  // set-up requests and router service names of its own
    ConnectionRows connectionRows = ConnectionRows::NameFirst;
    std::string_view rebootPath = "/clear.html";
    std::string_view countersPage;      // interface byte counters; empty: none
    std::string_view linePage;          // line statistics; empty: none
    std::string_view lineFallbackPage;  // read in its place when the page left cell (0, 0) empty
    LineLayout lineLayout{};

    bool hasLinePage() const { return !linePage.empty(); }
    bool hasCounters() const { return !countersPage.empty(); }
};

// The row of that model name, compared whole and case-sensitively; the row of every model the
// table does not know (the empty name too) otherwise.
const ModelTraits& traitsOf(std::string_view model);

// The names the selection list offers, in its order.
std::vector<std::string_view> listedModels();

// The one model with Wi-Fi, as the texts that refuse a Wi-Fi action name it.
std::string_view wifiModelName();

}  // namespace qirvel
