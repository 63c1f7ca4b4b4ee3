// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of model-specific paths.
#include "model_paths.h"

#include <array>

namespace zxdsl {

namespace {

constexpr bool yes = true;
constexpr bool no = false;

// The models in the order of the columns below; any other name takes the last column.
constexpr std::array<std::string_view, 5> kModels = {"ZXDSL 531BII", "ZXDSL 831AII", "ZXDSL 831CII", "ZXDSL 831",
                                                     "ZXDSL 831C"};
constexpr std::size_t kOtherModel = kModels.size();

struct ModelPath {
    std::string_view path;
    std::array<bool, kModels.size() + 1> known;
};

// A path that is not listed here is known by every model. Line pages follow the line report:
// the ZXDSL 831 reads "/infodsl.htm" and falls back to "/infodsl.html", so it keeps both; a
// name the line report does not know reads no line page at all.
constexpr ModelPath kModelPaths[] = {
    //                          531BII 831AII 831CII 831   831C  other
    {"/rebootinfo.cgi", {{no, no, yes, yes, no, no}}},   {"/clear.html", {{yes, yes, no, no, yes, yes}}},
    {"/infodsl.html", {{yes, no, no, yes, yes, no}}},    {"/infodsl.htm", {{no, no, no, yes, no, no}}},
    {"/statsadsl.html", {{no, yes, yes, no, no, no}}},   {"/statsifc.html", {{no, yes, no, no, no, no}}},
    {"/infotracount.html", {{yes, no, no, no, no, no}}}, {"/wlclientview.cmd", {{yes, no, no, no, no, no}}},
    {"/wlsecurity_11g.wl", {{yes, no, no, no, no, no}}}, {"/groupconfg.cgi", {{yes, no, no, no, no, no}}},
    {"/portmapcfg.cmd", {{no, yes, no, no, no, no}}},    {"/enblbridge.cgi", {{no, no, yes, no, no, no}}},
    {"/enblservice.cgi", {{no, no, yes, no, no, no}}},   {"/unnumppp.cgi", {{yes, yes, no, yes, yes, yes}}},
};

std::size_t modelColumn(std::string_view model) {
    for (std::size_t column = 0; column < kModels.size(); ++column)
        if (kModels[column] == model) return column;
    return kOtherModel;
}

bool isDisconnectPage(std::string_view path) { return path == "/disconnect.cgi" || path == "/disconnect.html"; }

}  // namespace

bool modelKnowsPath(std::string_view model, std::string_view path, std::string_view disconnectPage) {
    if (isDisconnectPage(path)) return disconnectPage.empty() || path == disconnectPage;
    for (const auto& entry : kModelPaths)
        if (entry.path == path) return entry.known[modelColumn(model)];
    return true;
}

}  // namespace zxdsl
