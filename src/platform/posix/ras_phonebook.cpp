// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX phone book: decodes entry images and keeps one INI section per entry.
#include "platform/posix/ras_phonebook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/ras_entry_image.h"
#include "platform/trusted_files.h"

namespace qirvel {

namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// A stretch of the file: the lines before the first header (empty name), or a header and
// the lines up to the next one, kept byte for byte.
struct Section {
    std::string name;
    std::string text;
};

std::string decimal(uint32_t value) { return std::to_string(value); }

std::string hexadecimal(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// The address bytes lie in memory order a, b, c, d.
std::string dottedAddress(uint32_t value) {
    return decimal(value & 0xFF) + "." + decimal((value >> 8) & 0xFF) + "." + decimal((value >> 16) & 0xFF) + "." +
           decimal(value >> 24);
}

KeyValues entryKeys(const RasEntryRecord& entry) {
    return {
        {"MEDIA", "rastapi"},
        {"DEVICE", entry.szDeviceType},
        {"DeviceName", entry.szDeviceName},
        {"PhoneNumber", entry.szLocalPhoneNumber},
        {"AreaCode", entry.szAreaCode},
        {"CountryID", decimal(entry.dwCountryID)},
        {"CountryCode", decimal(entry.dwCountryCode)},
        {"Options", hexadecimal(entry.dwfOptions)},
        {"NetProtocols", decimal(entry.dwfNetProtocols)},
        {"FramingProtocol", decimal(entry.dwFramingProtocol)},
        {"IpAddress", dottedAddress(entry.ipaddr)},
        {"IpDnsAddress", dottedAddress(entry.ipaddrDns)},
        {"IpDns2Address", dottedAddress(entry.ipaddrDnsAlt)},
        {"IpWinsAddress", dottedAddress(entry.ipaddrWins)},
        {"IpWins2Address", dottedAddress(entry.ipaddrWinsAlt)},
        {"FrameSize", decimal(entry.dwFrameSize)},
        {"Script", entry.szScript},
        {"Channels", decimal(entry.dwChannels)},
        {"IdleDisconnectSeconds", decimal(entry.dwIdleDisconnectSeconds)},
        {"Options2", hexadecimal(entry.dwfOptions2)},
        {"DnsSuffix", entry.szDnsSuffix},
        {"EntrySize", decimal(entry.dwSize)},
    };
}

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
}

// A name that would end or open a section header, or break its line, cannot be stored.
bool isStorableName(const std::string& name) {
    return !name.empty() && !hasControlCharacter(name) && name.find_first_of("[]") == std::string::npos;
}

std::string sectionText(const std::string& name, const KeyValues& keys) {
    std::string text = "[" + name + "]\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\n";
    return text;
}

std::optional<std::string> headerName(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return std::string(line.substr(1, line.size() - 2));
}

std::vector<Section> splitSections(const std::string& content) {
    std::vector<Section> sections{{}};
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = std::min(content.find('\n', start), content.size() - 1) + 1;
        const std::string_view line(content.data() + start, end - start);
        if (const auto name = headerName(line)) sections.push_back({*name, {}});
        sections.back().text += line;
        start = end;
    }
    return sections;
}

// Every section of that name gives way to the new one, put where the first of them stood.
std::string withSection(const std::string& content, const std::string& name, const std::string& replacement) {
    std::string result;
    bool placed = false;
    for (const auto& section : splitSections(content)) {
        if (section.name != name) {
            result += section.text;
        } else if (!placed) {
            result += replacement;
            placed = true;
        }
    }
    if (!placed) {
        if (!result.empty() && result.back() != '\n') result += '\n';
        result += replacement;
    }
    return result;
}

// The book is a file of ours like the settings file, and is let through the same gate: nothing
// another user could have planted or can swap (a link, a FIFO, a file of theirs, a directory
// they can write to) is read or written through.
std::optional<std::string> readBook(const std::string& path) {
    TrustedFile file = readTrustedFile(path, FileOwners::User);
    if (file.check == FileCheck::Refused) return std::nullopt;
    return std::move(file.content);
}

}  // namespace

std::string defaultPhoneBookPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The base directory convention ignores a relative XDG_CONFIG_HOME.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/qirvel/rasphone.pbk";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::string(home) + "/.config/qirvel/rasphone.pbk";
    return {};
}

PosixRasPhoneBook::PosixRasPhoneBook(std::string path, uint32_t entrySize)
    : path_(std::move(path)), entrySize_(entrySize) {}

int32_t PosixRasPhoneBook::queryEntrySize(uint32_t& size) {
    size = entrySize_;
    return kRasErrorBufferTooSmall;
}

int32_t PosixRasPhoneBook::setEntryProperties(const std::string& entryName, const std::vector<uint8_t>& image,
                                              uint32_t size) {
    if (!isStorableName(entryName)) return kRasErrorInvalidName;
    const auto entry = readRasEntryImage(image, size);
    if (!entry) return kRasErrorInvalidSize;
    const KeyValues keys = entryKeys(*entry);
    for (const auto& [key, value] : keys)
        if (hasControlCharacter(value)) return kRasErrorInvalidParameter;
    if (path_.empty()) return kRasErrorCannotWritePhoneBook;
    const auto content = readBook(path_);
    if (!content) return kRasErrorCannotOpenPhoneBook;
    const std::string updated = withSection(*content, entryName, sectionText(entryName, keys));
    return replaceOwnFile(path_, updated) ? 0 : kRasErrorCannotWritePhoneBook;
}

}  // namespace qirvel
