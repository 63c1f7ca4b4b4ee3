// SPDX-License-Identifier: GPL-3.0-or-later
// A private folder for one Windows test, removed at the end, with byte-exact file access.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/windows_system.h"

namespace qirvel::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        const auto base = std::filesystem::temp_directory_path();
        for (unsigned attempt = 0;; ++attempt) {
            folder_ = base / (L"qirvel-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt));
            if (std::filesystem::create_directory(folder_)) break;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // UTF-8, as the core takes paths.
    std::string path() const { return toUtf8(folder_.wstring()); }
    std::string file(const std::string& name) const { return toUtf8((folder_ / toUtf16(name)).wstring()); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / toUtf16(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / toUtf16(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
    }

private:
    std::filesystem::path folder_;
};

}  // namespace qirvel::testing
