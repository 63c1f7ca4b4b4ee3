// SPDX-License-Identifier: GPL-3.0-or-later
// Routing of modem pages and commands, and the control endpoints.
#include "modem_site.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "json_object.h"
#include "model_paths.h"
#include "pages.h"

namespace zxdsl {

namespace {

struct RouteCall {
    ModemState& state;
    const HttpRequest& request;
    const QueryParams& params;
    const SiteSettings& settings;
    Clock::time_point now;
    // The fault of this request, if any, for the routes whose fault depends on the modem's state.
    std::optional<FaultKind> fault;
};

using Route = std::function<HttpResponse(const RouteCall&)>;

HttpResponse htmlAnswer(std::string body) {
    HttpResponse response;
    response.body = std::move(body);
    return response;
}

HttpResponse notFound() {
    HttpResponse response;
    response.status = 404;
    return response;
}

HttpResponse statusAnswer(int status, std::string text) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain";
    response.body = std::move(text) + "\n";
    return response;
}

HttpResponse unauthorizedAnswer() {
    HttpResponse response = htmlAnswer(unauthorizedPage());
    response.status = 401;
    response.extraHeaders.emplace_back("WWW-Authenticate", "Basic realm=\"ZXDSL\"");
    return response;
}

std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// "|a|b|" and "a|b|" both name the members a and b.
std::vector<std::string> memberList(std::string_view text) {
    auto parts = split(text, '|');
    std::erase_if(parts, [](const std::string& part) { return part.empty(); });
    return parts;
}

std::string paramOrEmpty(const QueryParams& params, std::string_view name) {
    return queryValue(params, name).value_or("");
}

// Acts on the modem and answers with the short confirmation page.
Route command(std::function<void(const RouteCall&)> action) {
    return [action = std::move(action)](const RouteCall& call) {
        action(call);
        return htmlAnswer(okPage());
    };
}

Route pageOf(std::function<std::string(const RouteCall&)> build) {
    return [build = std::move(build)](const RouteCall& call) { return htmlAnswer(build(call)); };
}

void startConnection(const RouteCall& call) {
    const auto vpi = parseInt(paramOrEmpty(call.params, "atmVpi"));
    const auto vci = parseInt(paramOrEmpty(call.params, "atmVci"));
    if (vpi && vci) call.state.startPending(*vpi, *vci);
}

// "rmLst" holds "VPI|VCI|1" entries, several of them separated by commas. True when any of
// them found its connection.
bool removeConnections(const RouteCall& call) {
    bool removed = false;
    for (const auto& entry : split(paramOrEmpty(call.params, "rmLst"), ',')) {
        const auto fields = split(entry, '|');
        if (fields.size() < 2) continue;
        const auto vpi = parseInt(fields[0]);
        const auto vci = parseInt(fields[1]);
        if (vpi && vci && call.state.removeConnection(*vpi, *vci)) removed = true;
    }
    return removed;
}

// A second connection on a PVC that is taken is refused and changes nothing, so a program that
// forgets to remove the old one first is caught instead of being covered for.
HttpResponse addConnection(const RouteCall& call) {
    if (const auto taken = call.state.commitPending()) {
        HttpResponse response = htmlAnswer(errorPage("PVC " + std::to_string(taken->first) + "/" +
                                                     std::to_string(taken->second) + " is already in use."));
        response.status = 409;
        return response;
    }
    return htmlAnswer(okPage());
}

HttpResponse wanRoute(const RouteCall& call) {
    const auto action = paramOrEmpty(call.params, "action");
    if (action == "view") return htmlAnswer(wanConnectionsPage(call.state));
    if (action == "add") return addConnection(call);
    if (action != "remove") return notFound();
    if (!removeConnections(call) && call.fault == FaultKind::StaleRemoval) {
        HttpResponse response = htmlAnswer(errorPage("No such connection."));
        response.status = 500;
        return response;
    }
    return htmlAnswer(okPage());
}

void storePortForward(const RouteCall& call) {
    if (paramOrEmpty(call.params, "action") != "add") return;
    PortForward rule;
    for (const char* name : {"srvName", "eStart", "eEnd", "iStart", "iEnd", "proto", "srvAddr", "srcAddr", "srcMask"})
        rule.fields.emplace_back(name, paramOrEmpty(call.params, name));
    call.state.addPortForward(std::move(rule));
}

void storeUsbPortmap(const RouteCall& call) {
    if (paramOrEmpty(call.params, "action") != "edit") return;
    call.state.setUsbPortmap(
        {paramOrEmpty(call.params, "groupName"), memberList(paramOrEmpty(call.params, "choiceBox"))});
}

void storeWifiKey(const RouteCall& call) {
    if (auto key = queryValue(call.params, "wlWpaPsk")) call.state.setWifiKey(std::move(*key));
}

const std::map<std::string, Route, std::less<>>& routes() {
    static const Route linePage = pageOf([](const RouteCall& c) {
        return lineStatisticsPage(c.request.path, c.state.model(), c.state.line().read(c.now));
    });
    static const Route countersPage = pageOf([](const RouteCall& c) {
        return interfaceCountersPage(PageMoment{c.state, c.now}, c.settings.bytesPerSecond);
    });
    static const Route relogin = command([](const RouteCall& c) { c.state.relogin(); });
    static const Route reboot = command([](const RouteCall& c) { c.state.reboot(c.now); });
    static const Route fillConnection = command([](const RouteCall& c) { c.state.fillPending(c.params); });
    static const std::map<std::string, Route, std::less<>> table = {
        {"/info.html", pageOf([](const RouteCall& c) { return infoPage(c.state.model(), c.settings.softwareRow); })},
        {"/infodsl.html", linePage},
        {"/infodsl.htm", linePage},
        {"/statsadsl.html", linePage},
        {"/wancfg.cmd", wanRoute},
        {"/wancfg.htm", wanRoute},
        {"/wlclientview.cmd", pageOf([](const RouteCall& c) {
             return wirelessClientsPage({c.state, c.now});
         })},
        {"/statsifc.html", countersPage},
        {"/infotracount.html", countersPage},
        {"/disconnect.cgi", relogin},
        {"/disconnect.html", relogin},
        {"/rebootinfo.cgi", reboot},
        {"/clear.html", reboot},
        {"/adslcfg.cgi", command([](const RouteCall& c) { c.state.resetLine(c.now); })},
        {"/ntwkprtcl.cgi", command(startConnection)},
        {"/ntwksum2.cgi", fillConnection},
        {"/enblbridge.cgi", fillConnection},
        {"/unnumppp.cgi", fillConnection},
        {"/pppoe.cgi", fillConnection},
        {"/enblservice.cgi", fillConnection},
        {"/groupconfg.cgi", command([](const RouteCall& c) {
             c.state.setTvGroup(
                 {paramOrEmpty(c.params, "webgroupName"), memberList(paramOrEmpty(c.params, "ChoiceLocalBox"))});
         })},
        {"/portmapcfg.cmd", command(storeUsbPortmap)},
        {"/wlsecurity_11g.wl", command(storeWifiKey)},
        {"/scvrtsrv.cmd", command(storePortForward)},
    };
    return table;
}

// A decimal such as "3.5", "-1" or "86400" scaled by 10^decimals; nullopt for anything else,
// more decimals than that included, so a value is never silently rounded.
std::optional<std::int64_t> parseScaled(std::string_view text, int decimals) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() > 12 || static_cast<int>(fraction.size()) > decimals) return std::nullopt;
    if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char ch : whole) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    for (int place = 0; place < decimals; ++place) {
        const char ch = place < static_cast<int>(fraction.size()) ? fraction[static_cast<std::size_t>(place)] : '0';
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return negative ? -value : value;
}

HttpResponse setFault(FaultTable& faults, const QueryParams& params) {
    const auto kindName = paramOrEmpty(params, "kind");
    const auto path = paramOrEmpty(params, "path");
    if (kindName == "none") {
        faults.clear(path);
        return statusAnswer(200, "OK");
    }
    const auto kind = parseFaultKind(kindName);
    if (!kind) return statusAnswer(400, "unknown fault kind \"" + kindName + "\"");
    auto ms = defaultFaultMs(*kind);
    if (const auto given = queryValue(params, "ms")) {
        const auto value = parseInt(*given);
        if (!value || *value < 0) return statusAnswer(400, "ms needs a whole number of milliseconds");
        ms = std::chrono::milliseconds(*value);
    }
    faults.set(path, Fault{*kind, ms});
    return statusAnswer(200, "OK");
}

}  // namespace

ModemSite::ModemSite(SiteSettings settings, ModemState state, SimClock& clock, FaultTable& faults, RequestLog& log)
    : settings_(std::move(settings)), state_(std::move(state)), clock_(clock), faults_(faults), log_(log) {}

HttpResponse ModemSite::handle(const HttpRequest& request) {
    if (request.path.rfind("/sim/", 0) == 0) return handleControl(request);
    const bool authorizedRequest = authorized(request);
    log_.write(request, authorizedRequest);
    {
        std::lock_guard lock(stateMutex_);
        state_.countRequest();
    }
    const auto fault = faults_.find(request);
    if (fault && faultPreemptsRequest(fault->kind)) return preemptingAnswer(*fault, unauthorizedAnswer());
    auto response = authorizedRequest ? handleModemRequest(request, fault ? std::optional(fault->kind) : std::nullopt)
                                      : unauthorizedAnswer();
    if (fault) spoilAnswer(*fault, response);
    return response;
}

HttpResponse ModemSite::handleModemRequest(const HttpRequest& request, std::optional<FaultKind> fault) {
    if (request.method != "GET") return statusAnswer(405, "only GET");
    const auto route = routes().find(request.path);
    if (route == routes().end()) return notFound();
    const auto params = parseQuery(request.query);
    std::lock_guard lock(stateMutex_);
    if (!modelKnowsPath(state_.model(), request.path, settings_.disconnectPage)) return notFound();
    return route->second(RouteCall{state_, request, params, settings_, clock_.now(), fault});
}

HttpResponse ModemSite::handleControl(const HttpRequest& request) {
    const auto params = parseQuery(request.query);
    if (request.path == "/sim/fault") return setFault(faults_, params);
    if (request.path == "/sim/clock") return handleClock(params);
    std::lock_guard lock(stateMutex_);
    if (request.path == "/sim/line") return handleLine(params);
    if (request.path == "/sim/state.json") {
        HttpResponse response;
        response.contentType = "application/json";
        response.body = state_.toJson() + "\n";
        return response;
    }
    if (request.path == "/sim/model") {
        state_.setModel(paramOrEmpty(params, "name"));
        return statusAnswer(200, "OK");
    }
    return notFound();
}

HttpResponse ModemSite::handleClock(const QueryParams& params) {
    if (const auto given = queryValue(params, "advance")) {
        // Up to ten years a step, in milliseconds.
        const auto milliseconds = parseScaled(*given, 3);
        if (!milliseconds || *milliseconds < 0 || *milliseconds > 10LL * 366 * 86400 * 1000)
            return statusAnswer(400, "advance needs a number of seconds from 0, such as 60 or 0.5");
        clock_.advance(std::chrono::milliseconds(*milliseconds));
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now() - clock_.start()).count();
    HttpResponse response;
    response.contentType = "application/json";
    response.body = JsonObject()
                        .add("mode", clock_.mode() == ClockMode::Manual ? "manual" : "real")
                        .add("elapsed_ms", static_cast<std::int64_t>(elapsed))
                        .str() +
                    "\n";
    return response;
}

// A query value that may be absent; bad when it is there but out of its range.
struct LineValue {
    std::optional<int> value;
    bool bad = false;
};

LineValue lineValue(const QueryParams& params, std::string_view name, int decimals, std::int64_t low,
                    std::int64_t high) {
    LineValue result;
    const auto given = queryValue(params, name);
    if (!given) return result;
    const auto value = parseScaled(*given, decimals);
    if (!value || *value < low || *value > high) result.bad = true;
    else result.value = static_cast<int>(*value);
    return result;
}

// Called with the state locked. Checks every value before changing anything, so a refused
// request leaves the line as it was.
HttpResponse ModemSite::handleLine(const QueryParams& params) {
    const auto marginDown = lineValue(params, "snr", 1, -200, 900);
    const auto marginUp = lineValue(params, "snr_up", 1, -200, 900);
    const auto rateDown = lineValue(params, "down", 0, 0, 1'000'000);
    const auto rateUp = lineValue(params, "up", 0, 0, 1'000'000);
    const auto resync = paramOrEmpty(params, "resync");
    if (marginDown.bad || marginUp.bad) return statusAnswer(400, "snr and snr_up take dB from -20 to 90, such as 3.5");
    if (rateDown.bad || rateUp.bad) return statusAnswer(400, "down and up take kbit/s from 0 to 1000000");
    if (!resync.empty() && resync != "0" && resync != "1") return statusAnswer(400, "resync takes 1");
    if (resync != "1" && (rateDown.value || rateUp.value))
        return statusAnswer(400, "a new rate comes only with resync=1");
    const auto now = clock_.now();
    if (resync == "1") state_.line().resync(now, rateDown.value, rateUp.value);
    state_.line().setMargins(marginDown.value, marginUp.value);
    HttpResponse response;
    response.contentType = "application/json";
    response.body = state_.line().toJson(now) + "\n";
    return response;
}

bool ModemSite::authorized(const HttpRequest& request) const {
    const auto header = request.header("Authorization");
    const auto space = header.find(' ');
    if (space == std::string::npos || !equalsIgnoringCase(header.substr(0, space), "Basic")) return false;
    const auto credentials = base64Decode(header.substr(space + 1));
    return credentials && *credentials == settings_.user + ":" + settings_.password;
}

}  // namespace zxdsl
