// SPDX-License-Identifier: GPL-3.0-or-later
// The test directory on Windows: in the user's TEMP, so its files have the user's permissions.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/windows_system.h"
#include "temp_dir.h"

namespace qirvel::testing {

TempDir::TempDir() {
    const auto base = std::filesystem::temp_directory_path();
    for (unsigned attempt = 0;; ++attempt) {
        const auto folder = base / (L"qirvel-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(attempt));
        if (std::filesystem::create_directory(folder)) {
            path_ = toUtf8(folder.wstring());
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(toUtf16(file(name))), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(toUtf16(file(name))));
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::ofstream(std::filesystem::path(toUtf16(file(name))), std::ios::binary) << content;
}

}  // namespace qirvel::testing
