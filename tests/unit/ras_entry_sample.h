// SPDX-License-Identifier: GPL-3.0-or-later
// A dial-up entry record with every field set, shared by the portable and the POSIX tests.
#pragma once

#include <cstdint>

#include "dialup/ras_entry.h"

namespace qirvel::testing {

inline constexpr uint32_t kProviderOptions = 0x3D0D0310;

// Distinct non-zero values everywhere, so a field that lands in the wrong place shows.
inline RasEntryRecord everyFieldSet() {
    RasEntryRecord record;
    record.dwSize = 12345;  // must never reach the image
    record.dwfOptions = kProviderOptions;
    record.dwCountryID = 7;
    record.dwCountryCode = 8;
    record.szAreaCode = "495";
    record.szLocalPhoneNumber = "5551234";
    record.ipaddr = 0x0100007F;
    record.ipaddrDns = 0x0200007F;
    record.ipaddrDnsAlt = 0x0300007F;
    record.ipaddrWins = 0x0400007F;
    record.ipaddrWinsAlt = 0x0500007F;
    record.dwFrameSize = 1492;
    record.dwfNetProtocols = 4;
    record.dwFramingProtocol = 1;
    record.szScript = "script.scp";
    record.szAutodialDll = "auto.dll";
    record.szAutodialFunc = "AutoDial";
    record.szDeviceType = "pppoe";
    record.szDeviceName = "WAN Miniport";
    record.szX25PadType = "pad";
    record.szX25Address = "x25address";
    record.szX25Facilities = "facilities";
    record.szX25UserData = "userdata";
    record.dwChannels = 0x21;
    record.dwSubEntries = 0x31;
    record.dwDialMode = 0x32;
    record.dwDialExtraPercent = 0x33;
    record.dwDialExtraSampleSeconds = 0x34;
    record.dwHangUpExtraPercent = 0x35;
    record.dwHangUpExtraSampleSeconds = 0x36;
    record.dwIdleDisconnectSeconds = 0x37;
    record.dwType = 0x41;
    record.dwEncryptionType = 0x42;
    record.dwCustomAuthKey = 0x43;
    record.guidId = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    record.szCustomDialDll = "custom.dll";
    record.dwVpnStrategy = 0x44;
    record.dwfOptions2 = 0x51;
    record.dwfOptions3 = 0x52;
    record.szDnsSuffix = "lorva.example";
    record.dwTcpWindowSize = 0x61;
    record.szPrerequisitePbk = "other.pbk";
    record.szPrerequisiteEntry = "other";
    record.dwRedialCount = 0x62;
    record.dwRedialPause = 0x63;
    return record;
}

}  // namespace qirvel::testing
