// SPDX-License-Identifier: GPL-3.0-or-later
// Setting an environment variable for one test only.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qirvel::testing {

// Sets (or, given nullptr, removes) a variable and puts the old state back at the end of
// the scope. Children started inside the scope inherit the change.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace qirvel::testing
