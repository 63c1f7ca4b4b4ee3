// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user directories.
#include "base/user_directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace qirvel {

namespace {

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The base for a kind of files: the XDG variable, else the home plus the usual place. The
// optional tells "no home" from the root directory, which comes back as "".
std::optional<std::string> baseDirectory(const char* variable, const char* underHome) {
    if (const char* base = std::getenv(variable); isAbsolute(base)) return withoutTrailingSlashes(base);
    if (const char* home = std::getenv("HOME"); isAbsolute(home)) return withoutTrailingSlashes(home) + underHome;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && isAbsolute(entry->pw_dir))
        return withoutTrailingSlashes(entry->pw_dir) + underHome;
    return std::nullopt;
}

std::string programDirectory(const char* variable, const char* underHome) {
    const auto base = baseDirectory(variable, underHome);
    return base ? *base + "/qirvel" : std::string();
}

}  // namespace

std::string withoutTrailingSlashes(std::string directory) {
    while (!directory.empty() && directory.back() == '/') directory.pop_back();
    return directory;
}

std::string userConfigDirectory() { return programDirectory("XDG_CONFIG_HOME", "/.config"); }

std::string machineSettingsDirectory() { return userConfigDirectory(); }

std::string userDataDirectory() { return programDirectory("XDG_DATA_HOME", "/.local/share"); }

}  // namespace qirvel
