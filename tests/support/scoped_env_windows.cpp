// SPDX-License-Identifier: GPL-3.0-or-later
// Changing this process's environment on Windows: the C runtime's copy, which getenv and TZ
// read, and the system's, which GetEnvironmentVariableW and child processes see.
#include "scoped_env.h"

#include "platform/windows_system.h"

namespace qirvel::testing {

// The texts are UTF-8, as everywhere in the tests; the wide call keeps them whatever the code
// page. An empty value removes the variable from both.
void setEnvironmentVariable(const char* name, const char* value) {
    ::_wputenv_s(toUtf16(name).c_str(), toUtf16(value != nullptr ? value : "").c_str());
}

}  // namespace qirvel::testing
