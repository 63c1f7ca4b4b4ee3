// SPDX-License-Identifier: GPL-3.0-or-later
// The published RASENTRYA structure of the dial-up phone book: a record with one value per
// field, and the byte image of it at whichever size the running system expects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qirvel {

// One value per field of RASENTRYA from dwSize to dwRedialPause, without dwReserved1/2.
// An IP address is its four bytes a.b.c.d read little-endian: 127.0.0.1 is 0x0100007F.
struct RasEntryRecord {
    uint32_t dwSize = 0;  // the image's own size rules; this one is never used
    uint32_t dwfOptions = 0;
    uint32_t dwCountryID = 0;
    uint32_t dwCountryCode = 0;
    std::string szAreaCode;
    std::string szLocalPhoneNumber;
    // In place of dwAlternateOffset: the alternate numbers, each ended by a zero byte.
    std::string alternateNumbers;
    uint32_t ipaddr = 0;
    uint32_t ipaddrDns = 0;
    uint32_t ipaddrDnsAlt = 0;
    uint32_t ipaddrWins = 0;
    uint32_t ipaddrWinsAlt = 0;
    uint32_t dwFrameSize = 0;
    uint32_t dwfNetProtocols = 0;
    uint32_t dwFramingProtocol = 0;
    std::string szScript;
    std::string szAutodialDll;
    std::string szAutodialFunc;
    std::string szDeviceType;
    std::string szDeviceName;
    std::string szX25PadType;
    std::string szX25Address;
    std::string szX25Facilities;
    std::string szX25UserData;
    uint32_t dwChannels = 0;
    uint32_t dwSubEntries = 0;
    uint32_t dwDialMode = 0;
    uint32_t dwDialExtraPercent = 0;
    uint32_t dwDialExtraSampleSeconds = 0;
    uint32_t dwHangUpExtraPercent = 0;
    uint32_t dwHangUpExtraSampleSeconds = 0;
    uint32_t dwIdleDisconnectSeconds = 0;
    uint32_t dwType = 0;
    uint32_t dwEncryptionType = 0;
    uint32_t dwCustomAuthKey = 0;
    std::array<uint8_t, 16> guidId{};
    std::string szCustomDialDll;
    uint32_t dwVpnStrategy = 0;
    uint32_t dwfOptions2 = 0;
    uint32_t dwfOptions3 = 0;
    std::string szDnsSuffix;
    uint32_t dwTcpWindowSize = 0;
    std::string szPrerequisitePbk;
    std::string szPrerequisiteEntry;
    uint32_t dwRedialCount = 0;
    uint32_t dwRedialPause = 0;
};

// Copies the text into a zero-filled character field of width bytes. At most width - 1
// bytes go in, cut at a character boundary, so the field always keeps its ending zero.
void copyAnsiField(uint8_t* destination, const std::string& text, std::size_t width);

// The image for a system that expects images of size bytes: that many bytes plus the
// alternate numbers and two ending zero bytes. Nothing when size cannot hold every field the
// layout of that size writes, so no field is ever written past the image.
std::optional<std::vector<uint8_t>> buildRasEntryImage(uint32_t size, const RasEntryRecord& record);

// The fields of the first size bytes of an image, read by the layout its dwSize names; nothing
// when those bytes cannot hold that layout. Fields beyond the layout stay zero or empty, and
// alternate numbers are not read.
std::optional<RasEntryRecord> readRasEntryImage(const std::vector<uint8_t>& image, uint32_t size);

// A text as the phone book stores it.
std::string toPhoneBookCodePage(const std::string& text);

}  // namespace qirvel
