// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user directories on Windows: the user's application data folders.
#include <shlobj.h>

#include <memory>

#include "base/user_directories.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace {

constexpr wchar_t kProgramFolder[] = L"\\QIRVEL";

std::string knownFolder(REFKNOWNFOLDERID folder) {
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, &path);
    const std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> owned(path, ::CoTaskMemFree);
    if (FAILED(result) || path == nullptr || *path == L'\0') return {};
    return toUtf8(std::wstring(path) + kProgramFolder);
}

bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

}  // namespace

std::string withoutTrailingSlashes(std::string directory) {
    while (!directory.empty() && isSeparator(directory.back())) directory.pop_back();
    return directory;
}

std::string userConfigDirectory() { return knownFolder(FOLDERID_RoamingAppData); }

std::string userDataDirectory() { return knownFolder(FOLDERID_LocalAppData); }

std::string machineSettingsDirectory() { return userDataDirectory(); }

}  // namespace qirvel
