// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows phone book through RasGetEntryPropertiesA and RasSetEntryPropertiesA.
#include "adapters/win32/ras_phone_book.h"

namespace qirvel {

RasFunctions systemRasFunctions() { return {&::RasGetEntryPropertiesA, &::RasSetEntryPropertiesA}; }

int32_t WindowsRasPhoneBook::queryEntrySize(uint32_t& size) {
    // No phone book, no entry, no buffer: the answer is ERROR_BUFFER_TOO_SMALL with the size
    // of the RASENTRYA that this system expects.
    DWORD expected = 0;
    const DWORD result = functions_.getEntryProperties(nullptr, nullptr, nullptr, &expected, nullptr, nullptr);
    size = expected;
    return static_cast<int32_t>(result);
}

int32_t WindowsRasPhoneBook::setEntryProperties(const std::string& entryName, const std::vector<uint8_t>& image,
                                                uint32_t size) {
    if (image.size() < size) return kRasErrorInvalidSize;
    // The function takes the image through a pointer to non-const.
    std::vector<uint8_t> entry = image;
    return static_cast<int32_t>(functions_.setEntryProperties(
        nullptr, entryName.c_str(), reinterpret_cast<LPRASENTRYA>(entry.data()), size, nullptr, 0));
}

}  // namespace qirvel
