// SPDX-License-Identifier: GPL-3.0-or-later
// What the dial-up entry means, said as a PPPoE connection for a system's network manager.
#pragma once

#include <optional>
#include <string>

#include "dialup/ras_entry.h"
#include "platform/network_manager.h"

namespace qirvel {

// The connection that does what the entry does when it is dialled. The entry carries no user
// name (the phone book asks for it when dialling), so the caller gives one. Nothing when the
// entry asks for what such a connection cannot promise: framing other than PPP, a device
// other than PPPoE, no IP, fixed addresses or name servers, data encryption, EAP, or only
// authentication methods it has no counterpart for.
std::optional<PppoeConnection> pppoeConnectionFor(const std::string& entryName, const RasEntryRecord& entry,
                                                  const std::string& userName);

}  // namespace qirvel
