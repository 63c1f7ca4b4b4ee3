// SPDX-License-Identifier: GPL-3.0-or-later
// Changing this process's environment on Windows: the C runtime's copy, which getenv and TZ
// read, and the system's, which GetEnvironmentVariableW and child processes see.
#include "scoped_env.h"

namespace qirvel::testing {

void setEnvironmentVariable(const char* name, const char* value) {
    // An empty value removes the variable from both.
    ::_putenv_s(name, value != nullptr ? value : "");
}

}  // namespace qirvel::testing
