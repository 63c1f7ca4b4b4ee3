// SPDX-License-Identifier: GPL-3.0-or-later
// The provider's dial-up entry, written the way the Windows phone book takes an entry.
#include "dialup/ras_entry.h"

namespace qirvel {

int32_t writeRasEntry(RasApi& ras, const std::string& entryName, const RasEntryRecord& record) {
    uint32_t size = 0;
    const int32_t answer = ras.queryEntrySize(size);
    if (answer != kRasErrorBufferTooSmall) return answer;
    const auto image = buildRasEntryImage(size, record);
    if (!image) return kRasErrorInvalidSize;
    // Without alternate numbers the two ending zero bytes are slack, not part of the entry;
    // with them the phone book must see the whole list.
    const auto handedSize = record.alternateNumbers.empty() ? size : static_cast<uint32_t>(image->size());
    return ras.setEntryProperties(toPhoneBookCodePage(entryName), *image, handedSize);
}

RasEntryRecord providerRasEntry() {
    RasEntryRecord record;
    record.szDeviceType = "pppoe";
    // Default gateway, modem lights, software compression, secure local files, PAP, SPAP,
    // preview user/password, dialling progress, CHAP, MS-CHAP, MS-CHAP v2.
    record.dwfOptions = 0x3D0D0310;
    record.dwfNetProtocols = 4;    // IP
    record.dwFramingProtocol = 1;  // PPP
    return record;
}

int32_t createRasEntry(RasApi& ras) { return writeRasEntry(ras, kRasEntryName, providerRasEntry()); }

}  // namespace qirvel
