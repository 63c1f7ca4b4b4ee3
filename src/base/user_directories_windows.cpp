// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user directories on Windows: the user's application data folders.
#include <shlobj.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "base/user_directories.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace {

constexpr wchar_t kProgramFolder[] = L"\\QIRVEL";

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

std::string knownFolder(REFKNOWNFOLDERID folder) {
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, &path);
    const std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> owned(path, ::CoTaskMemFree);
    if (FAILED(result) || path == nullptr || *path == L'\0') return {};
    return toUtf8(std::wstring(path) + kProgramFolder);
}

bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

DWORD attributesOf(const std::filesystem::path& path) { return ::GetFileAttributesW(path.c_str()); }

bool isDirectory(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates what is missing of the directory. True when it is a directory now.
bool createDirectories(const std::filesystem::path& directory) {
    if (const DWORD attributes = attributesOf(directory); attributes != INVALID_FILE_ATTRIBUTES)
        return isDirectory(attributes);
    const auto parent = directory.parent_path();
    if (!parent.empty() && parent != directory && !createDirectories(parent)) return false;
    return ::CreateDirectoryW(directory.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// A link in place of the directory could lead anywhere; a directory others may write to lets
// them put a file of their own in place of ours.
bool openToOthers(const std::filesystem::path& directory) {
    if ((attributesOf(directory) & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
    HANDLE handle = ::CreateFileW(directory.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr);
    if (handle == INVALID_HANDLE_VALUE) return true;
    const std::unique_ptr<void, HandleCloser> owned(handle);
    return !writersRefusal(handle, FileOwners::User).empty();
}

}  // namespace

std::string withoutTrailingSlashes(std::string directory) {
    while (!directory.empty() && isSeparator(directory.back())) directory.pop_back();
    return directory;
}

std::string userConfigDirectory() { return knownFolder(FOLDERID_RoamingAppData); }

std::string userDataDirectory() { return knownFolder(FOLDERID_LocalAppData); }

FileDirectory checkDirectoryOf(const std::string& file) {
    std::filesystem::path directory = std::filesystem::path(toUtf16(file)).parent_path();
    if (directory.empty()) directory = L".";
    FileDirectory result{FileDirectory::Check::Safe, toUtf8(directory.wstring())};
    if (!createDirectories(directory) || !isDirectory(attributesOf(directory)))
        result.check = FileDirectory::Check::Uncreatable;
    else if (openToOthers(directory))
        result.check = FileDirectory::Check::OpenToOthers;
    return result;
}

}  // namespace qirvel
