// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX system: the environment and text files are UTF-8 already.
#include "platform/host_system.h"

#include <cstdlib>

namespace qirvel {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string pathInDirectory(const std::string& directory, const std::string& name) { return directory + "/" + name; }

std::string toSystemCodePage(std::string_view utf8) { return std::string(utf8); }

std::string fromSystemCodePage(std::string_view bytes) { return std::string(bytes); }

}  // namespace qirvel
