// SPDX-License-Identifier: GPL-3.0-or-later
// The test directory on POSIX: under /tmp, its files readable by all and writable by the owner.
#include "temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qirvel::testing {

TempDir::TempDir() {
    char pattern[] = "/tmp/qirvel-test-XXXXXX";
    path_ = ::mkdtemp(pattern);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

void TempDir::write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
    // The program refuses configuration files that others may write to; under a umask of
    // 002 a written profile would otherwise be refused.
    ::chmod(file(name).c_str(), 0644);
}

}  // namespace qirvel::testing
