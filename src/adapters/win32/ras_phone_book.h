// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows phone book of the Remote Access Service, through a table of its two functions
// that a test can replace with a recorder.
#pragma once

#include <windows.h>
#include <ras.h>

#include "platform/ras_api.h"

namespace qirvel {

struct RasFunctions {
    DWORD(WINAPI* getEntryProperties)(LPCSTR phoneBook, LPCSTR entry, LPRASENTRYA entryInfo, LPDWORD entryInfoSize,
                                      LPBYTE deviceInfo, LPDWORD deviceInfoSize);
    DWORD(WINAPI* setEntryProperties)(LPCSTR phoneBook, LPCSTR entry, LPRASENTRYA entryInfo, DWORD entryInfoSize,
                                      LPBYTE deviceInfo, DWORD deviceInfoSize);
};

// RasGetEntryPropertiesA and RasSetEntryPropertiesA of rasapi32.
RasFunctions systemRasFunctions();

// The default phone book: no path is ever given. Entry names come in the ANSI code page, as
// the entry writer hands them to every phone book.
class WindowsRasPhoneBook : public RasApi {
public:
    explicit WindowsRasPhoneBook(RasFunctions functions = systemRasFunctions()) : functions_(functions) {}

    int32_t queryEntrySize(uint32_t& size) override;
    int32_t setEntryProperties(const std::string& entryName, const std::vector<uint8_t>& image, uint32_t size) override;
    std::string location() const override { return {}; }

private:
    RasFunctions functions_;
};

}  // namespace qirvel
