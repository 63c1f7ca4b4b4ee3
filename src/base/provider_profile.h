// SPDX-License-Identifier: GPL-3.0-or-later
// Every value a provider ships with the program: modem addresses, default credentials,
// its own hosts. One place, loadable at run time so a provider (or a test) can replace it.
#pragma once

#include <string>
#include <vector>

#include "platform/trusted_files.h"

namespace qirvel {

struct ProviderProfile {
    std::string adminUser = "admin";
    std::string adminPassword = "vusto";
    std::string defaultModemAddress = "192.168.1.1";
    std::string ethernetModemAddress = "192.168.1.1";
    std::string usbModemAddress = "192.168.100.1";
    std::string guestLogin = "guest@kvt";
    std::string guestPassword = "pqz";
    std::string dnsServer = "198.51.100.53";
    std::string mailHost = "mail.lorva.example";
    std::string homeSite = "www.lorva.example";
    std::string traceSite = "www.lorva.example";
    // The size that the phone-book stand-in reports for a dial-up entry image.
    int rasEntrySize = 2088;
    // HTTP limits for a modem one hop away, which takes a connection in well under a
    // millisecond: the connect limit still outlasts a lost SYN (resent after 1 s) and the
    // address lookup on the LAN (three tries a second apart); the stall limit outlasts a
    // configuration page that keeps the modem busy writing its flash for several seconds.
    int httpConnectTimeoutMs = 3000;
    int httpStallTimeoutMs = 10000;
    // What one operation of the windows may spend in all on a modem that does not answer, and
    // what each of its later requests still gets once that is spent: a silent modem holds the
    // user about 12 s, plus a quarter second for each request still to go out.
    int operationWaitLimitMs = 12000;
    int requestFloorMs = 250;
    // How long the wait for the network connections window may take.
    int folderWaitLimitMs = 15000;
};

// Overlays the defaults with the key=value lines of a profile file; unknown keys and
// malformed numbers are ignored. The file must pass readTrustedFile, root being allowed to
// own it. False when it is missing, unreadable or refused (it is then not read at all);
// refusal, when given, then says why.
bool loadProviderProfile(const std::string& path, ProviderProfile& profile, std::string* refusal = nullptr,
                         FileOwners owners = FileOwners::UserOrRoot);

// Where an installed program finds the values its provider ships.
inline constexpr char kSystemProfilePath[] = "/etc/qirvel/profile.ini";

// The run's profile: the built-in defaults, then the system profile at systemPath when one is
// there, then the file named by QIRVEL_PROFILE. A system profile that is not owned by root or
// is writable by others is passed over, and a line in notes says why. False, with the reason
// in refusal, when QIRVEL_PROFILE names a file that cannot be used.
bool loadRunProfile(ProviderProfile& profile, const std::string& systemPath, std::vector<std::string>& notes,
                    std::string& refusal);

// The defaults, overlaid with the file named by QIRVEL_PROFILE when that is set. False when
// QIRVEL_PROFILE names a file that cannot be used, with a line in refusal that names the file
// and says why: the caller must not fall back to defaults that point at a real modem.
bool providerProfileFromEnvironment(ProviderProfile& profile, std::string& refusal);

}  // namespace qirvel
