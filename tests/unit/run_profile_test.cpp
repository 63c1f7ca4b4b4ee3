// SPDX-License-Identifier: GPL-3.0-or-later
// The run's provider profile: the built-in defaults, the system profile an installed program
// ships, then the file named by QIRVEL_PROFILE. Who may own the system profile, by POSIX's
// owners and modes: run_profile_posix_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/provider_profile.h"
#include "base/run_start.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace qirvel::testing {
namespace {

TEST(RunProfile, ANamedFileThatCannotBeUsedStopsTheRun) {
    TempDir dir;
    const ScopedEnv userProfile("QIRVEL_PROFILE", dir.file("absent.ini").c_str());
    ProviderProfile profile;
    std::vector<std::string> notes;
    std::string refusal;
    EXPECT_FALSE(loadRunProfile(profile, dir.file("system.ini"), notes, refusal));
    EXPECT_NE(refusal.find("absent.ini"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace qirvel::testing
