// SPDX-License-Identifier: GPL-3.0-or-later
// A phone book for systems without the Remote Access Service: entries kept in an INI file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ras_api.h"

namespace qirvel {

// "$XDG_CONFIG_HOME/qirvel/rasphone.pbk", else under "$HOME/.config"; empty when neither
// variable is set.
std::string defaultPhoneBookPath();

// Takes entry images the way the Windows phone book does and stores each entry as a section
// named after it; writing an entry again replaces its section and keeps every other one.
class PosixRasPhoneBook : public RasApi {
public:
    PosixRasPhoneBook(std::string path, uint32_t entrySize);

    int32_t queryEntrySize(uint32_t& size) override;
    int32_t setEntryProperties(const std::string& entryName, const std::vector<uint8_t>& image, uint32_t size) override;
    std::string location() const override { return path_; }
    // A file of the program's, also when no place for it was found.
    bool systemPhoneBook() const override { return false; }

private:
    std::string path_;
    uint32_t entrySize_;
};

}  // namespace qirvel
