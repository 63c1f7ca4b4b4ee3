// SPDX-License-Identifier: GPL-3.0-or-later
// The model table: the only place that tells models apart.
#include "modem/model_traits.h"

#include <algorithm>
#include <array>

namespace qirvel {

namespace {

// The 531BII's and the 831AII's pages put the speed pair in cells 1 and 3 and give
// signal/noise and attenuation as single cells of one row.
constexpr LineLayout kSplitRowLayout{{1, 1}, {0, 1}, {2, 1, 3}, {4, 1}, {4, 3}};

// The other pages carry every value as a pair in cells 1 and 2 of its own row.
constexpr LineLayout pairedLayout(int speedRow, int signalNoiseRow, int attenuationRow) {
    return {{1, 3}, {0, 1}, {speedRow, 1, 2}, {signalNoiseRow, 1, 2}, {attenuationRow, 1, 2}};
}

constexpr ModelTraits model531BII() {
    ModelTraits traits;
    traits.name = "ZXDSL 531BII";
    traits.listed = true;
    traits.hasWifi = true;
    traits.takesIptvGroup = true;
    traits.countersPage = "/infotracount.html";
    traits.linePage = "/infodsl.html";
    traits.lineLayout = kSplitRowLayout;
    return traits;
}

constexpr ModelTraits model831AII() {
    ModelTraits traits;
    traits.name = "ZXDSL 831AII";
    traits.listed = true;
    traits.iptv = IptvOffer::Hidden;
    traits.choosesPort = true;
    traits.countersPage = "/statsifc.html";
    traits.linePage = "/statsadsl.html";
    traits.lineLayout = kSplitRowLayout;
    return traits;
}

constexpr ModelTraits model831CII() {
    ModelTraits traits;
    traits.name = "ZXDSL 831CII";
    traits.listed = true;
    traits.iptv = IptvOffer::PresetOnLan1;
    traits.ownPvcRequests = true;
    traits.connectionRows = ConnectionRows::PvcFirst;
    traits.rebootPath = "/rebootinfo.cgi";
    traits.linePage = "/statsadsl.html";
    traits.lineLayout = pairedLayout(11, 7, 8);
    return traits;
}

constexpr ModelTraits model831() {
    ModelTraits traits;
    traits.name = "ZXDSL 831";
    traits.listed = true;
    traits.rebootPath = "/rebootinfo.cgi";
    traits.linePage = "/infodsl.htm";
    traits.lineFallbackPage = "/infodsl.html";
    traits.lineLayout = pairedLayout(4, 6, 7);
    return traits;
}

// Known only by its line statistics; in everything else it is a model like any other.
constexpr ModelTraits model831C() {
    ModelTraits traits;
    traits.name = "ZXDSL 831C";
    traits.linePage = "/infodsl.html";
    traits.lineLayout = pairedLayout(4, 6, 7);
    return traits;
}

// The listed models in the order of the selection list.
constexpr std::array kModels{model531BII(), model831AII(), model831CII(), model831(), model831C()};

constexpr ModelTraits kUnknownModel{};

}  // namespace

const ModelTraits& traitsOf(std::string_view model) {
    const auto found = std::find_if(kModels.begin(), kModels.end(),
                                    [model](const ModelTraits& traits) { return traits.name == model; });
    return found != kModels.end() ? *found : kUnknownModel;
}

std::vector<std::string_view> listedModels() {
    std::vector<std::string_view> names;
    for (const ModelTraits& traits : kModels)
        if (traits.listed) names.push_back(traits.name);
    return names;
}

std::string_view wifiModelName() { return model531BII().name; }

}  // namespace qirvel
