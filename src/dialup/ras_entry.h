// SPDX-License-Identifier: GPL-3.0-or-later
// The PPPoE dial-up entry of the provider and how it is written into the phone book.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ras_api.h"
#include "platform/ras_entry_image.h"

namespace qirvel {

inline constexpr char kRasEntryName[] = "ЛОРВА-ZTE";

// Asks the phone book for its image size and writes the entry there; 0 on success, the size
// query's answer when it is not kRasErrorBufferTooSmall, kRasErrorInvalidSize when that size
// holds no known layout, else what the phone book answers to the write.
int32_t writeRasEntry(RasApi& ras, const std::string& entryName, const RasEntryRecord& record);

// The provider's PPPoE entry: PPP framing, IP, the options it dials with, nothing else set.
RasEntryRecord providerRasEntry();

// Writes the provider's PPPoE entry kRasEntryName; the status is for callers that care.
int32_t createRasEntry(RasApi& ras);

}  // namespace qirvel
