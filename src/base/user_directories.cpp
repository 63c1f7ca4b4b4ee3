// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user directories.
#include "base/user_directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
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

// Creates what is missing of the directory, each new level owner-only. True when it is a
// directory now.
bool createDirectories(const std::filesystem::path& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    if (errno != ENOENT) return false;
    const auto parent = directory.parent_path();
    if (!parent.empty() && parent != directory && !createDirectories(parent)) return false;
    return ::mkdir(directory.c_str(), S_IRWXU) == 0 || errno == EEXIST;
}

}  // namespace

std::string withoutTrailingSlashes(std::string directory) {
    while (!directory.empty() && directory.back() == '/') directory.pop_back();
    return directory;
}

std::string userConfigDirectory() { return programDirectory("XDG_CONFIG_HOME", "/.config"); }

std::string userDataDirectory() { return programDirectory("XDG_DATA_HOME", "/.local/share"); }

FileDirectory checkDirectoryOf(const std::string& file) {
    std::filesystem::path directory = std::filesystem::path(file).parent_path();
    if (directory.empty()) directory = ".";
    FileDirectory result{FileDirectory::Check::Safe, directory.string()};
    struct stat info {};
    if (!createDirectories(directory) || ::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        result.check = FileDirectory::Check::Uncreatable;
    else if ((info.st_mode & S_ISVTX) == 0 && (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0))
        result.check = FileDirectory::Check::OpenToOthers;
    return result;
}

}  // namespace qirvel
