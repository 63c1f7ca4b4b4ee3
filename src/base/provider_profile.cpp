// SPDX-License-Identifier: GPL-3.0-or-later
// The provider profile: defaults, overlaid by a profile file given at run time.
#include "base/provider_profile.h"

#include <algorithm>
#include <map>

#include "base/key_value_file.h"
#include "base/text.h"
#include "platform/host_system.h"
#include "platform/trusted_files.h"

namespace qirvel {

namespace {

// A time-out of 0 would hand the choice to the HTTP library (minutes to connect, no cap at
// all on the whole call) and a huge one is no limit either, so whatever a profile says, the
// HTTP limits stay in a range where a silent modem is given up in reasonable time.
void clampHttpLimits(ProviderProfile& profile) {
    profile.httpConnectTimeoutMs = std::clamp(profile.httpConnectTimeoutMs, 500, 60'000);
    profile.httpStallTimeoutMs = std::clamp(profile.httpStallTimeoutMs, 1'000, 120'000);
    profile.operationWaitLimitMs = std::clamp(profile.operationWaitLimitMs, 1'000, 300'000);
    profile.requestFloorMs = std::clamp(profile.requestFloorMs, 100, 10'000);
}

}  // namespace

bool loadProviderProfile(const std::string& path, ProviderProfile& profile, std::string* refusal, FileOwners owners) {
    const TrustedFile file = readTrustedFile(path, owners);
    if (file.check != FileCheck::Usable) {
        if (refusal != nullptr) *refusal = file.check == FileCheck::Missing ? "it does not exist" : file.reason;
        return false;
    }
    const std::map<std::string_view, std::string*> texts = {
        {"admin_user", &profile.adminUser},
        {"admin_password", &profile.adminPassword},
        {"default_modem_address", &profile.defaultModemAddress},
        {"ethernet_modem_address", &profile.ethernetModemAddress},
        {"usb_modem_address", &profile.usbModemAddress},
        {"guest_login", &profile.guestLogin},
        {"guest_password", &profile.guestPassword},
        {"dns_server", &profile.dnsServer},
        {"mail_host", &profile.mailHost},
        {"home_site", &profile.homeSite},
        {"trace_site", &profile.traceSite},
    };
    const std::map<std::string_view, int*> numbers = {
        {"ras_entry_size", &profile.rasEntrySize},
        {"http_connect_timeout_ms", &profile.httpConnectTimeoutMs},
        {"http_stall_timeout_ms", &profile.httpStallTimeoutMs},
        {"folder_wait_limit_ms", &profile.folderWaitLimitMs},
        {"operation_wait_limit_ms", &profile.operationWaitLimitMs},
        {"request_floor_ms", &profile.requestFloorMs},
    };
    forEachKeyValueLine(file.content, [&](std::string_view key, std::string_view value) {
        if (const auto text = texts.find(key); text != texts.end()) {
            *text->second = std::string(value);
        } else if (const auto number = numbers.find(key); number != numbers.end()) {
            const auto parsed = parseWholeNumber(value);
            if (parsed && *parsed >= 0 && *parsed <= 86'400'000) *number->second = static_cast<int>(*parsed);
        }
    });
    clampHttpLimits(profile);
    return true;
}

bool providerProfileFromEnvironment(ProviderProfile& profile, std::string& refusal) {
    const std::string path = environmentValue("QIRVEL_PROFILE");
    if (path.empty()) return true;
    std::string reason;
    if (loadProviderProfile(path, profile, &reason)) return true;
    refusal = "the provider profile " + path + " named by QIRVEL_PROFILE cannot be used: " + reason;
    return false;
}

bool loadRunProfile(ProviderProfile& profile, const std::string& systemPath, std::vector<std::string>& notes,
                    std::string& refusal) {
    // What root installed for every user: a file that another user could have written is no
    // provider's.
    if (checkTrustedFile(systemPath, FileOwners::Root).check != FileCheck::Missing) {
        std::string reason;
        if (!loadProviderProfile(systemPath, profile, &reason, FileOwners::Root))
            notes.push_back("the provider profile " + systemPath + " is passed over: " + reason);
    }
    return providerProfileFromEnvironment(profile, refusal);
}

}  // namespace qirvel
