// SPDX-License-Identifier: GPL-3.0-or-later
// A private directory for one test, removed at the end; TEMP for one run of the program.
#pragma once

#include <string>

namespace qirvel::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Byte for byte; on POSIX mode 0644, whatever the umask.
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace qirvel::testing
