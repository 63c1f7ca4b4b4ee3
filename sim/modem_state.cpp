// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated modem's memory and what each command does to it.
#include "modem_state.h"

#include <algorithm>

#include "json_object.h"

namespace zxdsl {

namespace {

std::string groupJson(const std::optional<PortGroup>& group) {
    if (!group) return "null";
    return JsonObject().add("name", group->name).addJson("members", jsonStringArray(group->members)).str();
}

std::string connectionJson(const WanConnection& connection) {
    return JsonObject()
        .add("name", connection.name)
        .add("vpi", connection.vpi)
        .add("vci", connection.vci)
        .add("mode", connection.bridged ? "bridged" : "pppoe")
        .add("ppp_user", connection.pppUser)
        .add("ppp_password_set", !connection.pppPassword.empty())
        .str();
}

std::string pendingJson(const std::optional<PendingConnection>& pending) {
    if (!pending) return "null";
    return JsonObject()
        .add("vpi", pending->vpi)
        .add("vci", pending->vci)
        .add("name", pending->name)
        .add("ppp_user", pending->pppUser.value_or(""))
        .add("ppp_password_set", !pending->pppPassword.empty())
        .str();
}

std::string portForwardJson(const PortForward& rule) {
    JsonObject object;
    for (const auto& [name, value] : rule.fields) object.add(name, value);
    return object.str();
}

template <typename T, typename ToJson>
std::string listJson(const std::vector<T>& items, ToJson toJson) {
    std::vector<std::string> values;
    for (const auto& item : items) values.push_back(toJson(item));
    return jsonArray(values);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A connection committed without a service name is named as the modem would name it.
std::string defaultName(const PendingConnection& pending) {
    return (pending.pppUser ? "pppoe_" : "br_") + std::to_string(pending.vpi) + "_" + std::to_string(pending.vci);
}

}  // namespace

ModemState::ModemState(std::string model, bool emptyWan, LineSettings line, Clock::time_point now)
    : model_(std::move(model)), bootedAt_(now), line_(line, now) {
    if (!emptyWan) connections_.push_back(WanConnection{0, 35, "br_0_35", true, "", ""});
}

void ModemState::reboot(Clock::time_point now) {
    ++reboots_;
    bootedAt_ = now;
    line_.restart(now);
}

void ModemState::resetLine(Clock::time_point now) {
    ++lineResets_;
    line_.restart(now);
}

void ModemState::startPending(int vpi, int vci) { pending_ = PendingConnection{vpi, vci, "", std::nullopt, ""}; }

void ModemState::fillPending(const QueryParams& params) {
    if (!pending_) return;
    if (auto name = queryValue(params, "serviceName")) pending_->name = std::move(*name);
    if (auto user = queryValue(params, "pppUserName")) pending_->pppUser = std::move(*user);
    if (auto password = queryValue(params, "pppPassword")) pending_->pppPassword = std::move(*password);
}

std::optional<std::pair<int, int>> ModemState::commitPending() {
    if (!pending_) return std::nullopt;
    const int vpi = pending_->vpi;
    const int vci = pending_->vci;
    const bool taken = std::any_of(connections_.begin(), connections_.end(), [&](const WanConnection& existing) {
        return existing.vpi == vpi && existing.vci == vci;
    });
    if (taken) return std::pair{vpi, vci};
    WanConnection connection;
    connection.vpi = vpi;
    connection.vci = vci;
    connection.name = pending_->name.empty() ? defaultName(*pending_) : pending_->name;
    connection.bridged = startsWith(connection.name, "br_") && !pending_->pppUser;
    connection.pppUser = pending_->pppUser.value_or("");
    connection.pppPassword = pending_->pppPassword;
    pending_.reset();
    connections_.push_back(std::move(connection));
    return std::nullopt;
}

bool ModemState::removeConnection(int vpi, int vci) {
    return std::erase_if(connections_, [&](const WanConnection& connection) {
               return connection.vpi == vpi && connection.vci == vci;
           }) != 0;
}

std::string ModemState::toJson() const {
    const auto counters = JsonObject()
                              .add("relogins", relogins_)
                              .add("reboots", reboots_)
                              .add("line_resets", lineResets_)
                              .add("requests", requests_)
                              .str();
    return JsonObject()
        .add("model", model_)
        .addJson("connections", listJson(connections_, connectionJson))
        .addJson("pending", pendingJson(pending_))
        .addJson("tv_group", groupJson(tvGroup_))
        .addJson("usb_portmap", groupJson(usbPortmap_))
        .add("wifi_key_set", wifiKey_.has_value())
        .add("wifi_key", wifiKey_.value_or(""))
        .add("wifi_key_length", static_cast<std::int64_t>(characterCount(wifiKey_.value_or(""))))
        .addJson("port_forwards", listJson(portForwards_, portForwardJson))
        .addJson("counters", counters)
        .str();
}

}  // namespace zxdsl
