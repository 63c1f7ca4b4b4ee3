// SPDX-License-Identifier: GPL-3.0-or-later
// The dial-up entry's options read by their meaning, for a network manager's PPPoE connection.
#include "dialup/pppoe_connection.h"

#include <cstdint>

#include "base/text.h"

namespace qirvel {

namespace {

// RASENTRY option bits, by their published names.
constexpr uint32_t kSpecificIpAddr = 0x2;
constexpr uint32_t kSpecificNameServers = 0x4;
constexpr uint32_t kRemoteDefaultGateway = 0x10;
constexpr uint32_t kRequireEncryptedPw = 0x400;
constexpr uint32_t kRequireMsEncryptedPw = 0x800;
constexpr uint32_t kRequireDataEncryption = 0x1000;
constexpr uint32_t kRequireEap = 0x20000;
constexpr uint32_t kRequirePap = 0x40000;
constexpr uint32_t kRequireSpap = 0x80000;
constexpr uint32_t kPreviewUserPw = 0x1000000;
constexpr uint32_t kRequireChap = 0x8000000;
constexpr uint32_t kRequireMsChap = 0x10000000;
constexpr uint32_t kRequireMsChap2 = 0x20000000;
constexpr uint32_t kRequireW95MsChap = 0x40000000;

constexpr uint32_t kNamedMethods =
    kRequirePap | kRequireSpap | kRequireChap | kRequireMsChap | kRequireMsChap2 | kRequireW95MsChap;
constexpr uint32_t kBeyondPppoe = kSpecificIpAddr | kSpecificNameServers | kRequireDataEncryption | kRequireEap;

constexpr uint32_t kNetProtocolIp = 0x4;
constexpr uint32_t kNetProtocolIpv6 = 0x8;
constexpr uint32_t kFramingPpp = 1;

bool isSet(uint32_t options, uint32_t bit) { return (options & bit) != 0; }

// The published device type is "PPPoE"; the entry this program writes spells it "pppoe".
bool isPppoeDevice(const std::string& deviceType) { return asciiLower(deviceType) == "pppoe"; }

void allowMethods(PppoeConnection& connection, uint32_t options) {
    if (options & kNamedMethods) {
        // Methods named one by one are the whole list the peer may choose from. SPAP and the
        // old Windows 95 MS-CHAP have no counterpart and are left out.
        connection.allowPap = isSet(options, kRequirePap);
        connection.allowChap = isSet(options, kRequireChap);
        connection.allowMsChap = isSet(options, kRequireMsChap);
        connection.allowMsChapV2 = isSet(options, kRequireMsChap2);
        return;
    }
    // Without a list the entry only says how secret the password must stay on the line.
    const bool msOnly = isSet(options, kRequireMsEncryptedPw);
    const bool encryptedOnly = msOnly || isSet(options, kRequireEncryptedPw);
    connection.allowPap = !encryptedOnly;
    connection.allowChap = !msOnly;
    connection.allowMsChap = true;
    connection.allowMsChapV2 = true;
}

bool allowsAnyMethod(const PppoeConnection& connection) {
    return connection.allowPap || connection.allowChap || connection.allowMsChap || connection.allowMsChapV2;
}

}  // namespace

std::optional<PppoeConnection> pppoeConnectionFor(const std::string& entryName, const RasEntryRecord& entry,
                                                  const std::string& userName) {
    if (entry.dwFramingProtocol != kFramingPpp || !isPppoeDevice(entry.szDeviceType)) return std::nullopt;
    if (!isSet(entry.dwfNetProtocols, kNetProtocolIp) || (entry.dwfOptions & kBeyondPppoe)) return std::nullopt;
    PppoeConnection connection;
    connection.name = entryName;
    connection.userName = userName;
    allowMethods(connection, entry.dwfOptions);
    if (!allowsAnyMethod(connection)) return std::nullopt;
    connection.ipv4DefaultRoute = isSet(entry.dwfOptions, kRemoteDefaultGateway);
    connection.ipv6 = isSet(entry.dwfNetProtocols, kNetProtocolIpv6);
    connection.askPasswordWhenDialling = isSet(entry.dwfOptions, kPreviewUserPw);
    // A phone-book entry is dialled by the user, never by itself.
    connection.connectAutomatically = false;
    return connection;
}

}  // namespace qirvel
