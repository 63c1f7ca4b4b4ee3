// SPDX-License-Identifier: GPL-3.0-or-later
// Setting an environment variable for one test only.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qirvel::testing {

// Sets a variable of this process, or removes it given nullptr (scoped_env.cpp, and
// scoped_env_windows.cpp for Windows).
void setEnvironmentVariable(const char* name, const char* value);

// Sets (or, given nullptr, removes) a variable and puts the old state back at the end of
// the scope. Children started inside the scope inherit the change.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setEnvironmentVariable(name, value);
    }
    ~ScopedEnv() { setEnvironmentVariable(name_.c_str(), old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace qirvel::testing
