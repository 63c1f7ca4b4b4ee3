// SPDX-License-Identifier: GPL-3.0-or-later
// Changing this process's environment on POSIX.
#include "scoped_env.h"

namespace qirvel::testing {

void setEnvironmentVariable(const char* name, const char* value) {
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
}

}  // namespace qirvel::testing
