// SPDX-License-Identifier: GPL-3.0-or-later
// The dial-up phone book, as the entry writer needs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qirvel {

// Status codes as the Windows phone book answers them.
inline constexpr int32_t kRasErrorInvalidParameter = 87;
inline constexpr int32_t kRasErrorInvalidName = 123;
inline constexpr int32_t kRasErrorBufferTooSmall = 603;
inline constexpr int32_t kRasErrorCannotOpenPhoneBook = 621;
inline constexpr int32_t kRasErrorCannotWritePhoneBook = 624;
inline constexpr int32_t kRasErrorInvalidSize = 632;

class RasApi {
public:
    virtual ~RasApi() = default;
    // Size query: answers kRasErrorBufferTooSmall and the entry image size the system expects.
    virtual int32_t queryEntrySize(uint32_t& size) = 0;
    // Creates or replaces the entry of that name from an image; image.size() may exceed size.
    virtual int32_t setEntryProperties(const std::string& entryName, const std::vector<uint8_t>& image,
                                       uint32_t size) = 0;
    // Where the entries are kept, as a user would look for them; empty for the system's own
    // phone book, which has no place a user needs to know.
    virtual std::string location() const = 0;
    // Whether the entries go where the system's own dial-up finds them (Windows), rather than
    // into a file of the program's.
    virtual bool systemPhoneBook() const { return location().empty(); }
};

}  // namespace qirvel
