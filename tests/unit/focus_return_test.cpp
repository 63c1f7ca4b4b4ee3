// SPDX-License-Identifier: GPL-3.0-or-later
// Which control gets the focus back once an operation has ended.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/focus_return.h"

namespace qirvel {
namespace {

// Controls are numbers here; 0 is none.
struct Case {
    const char* name;
    int starter;
    std::vector<std::pair<int, FocusCause>> arrivals;
    std::set<int> gone;  // no longer able to take the focus
    std::optional<int> expected;
};

const Case kCases[] = {
    {"nothing came between", 1, {}, {}, 1},
    {"boxes and a window coming back moved it", 1, {{2, FocusCause::System}, {3, FocusCause::System}}, {}, 1},
    {"the user went on to another control", 1, {{2, FocusCause::User}, {3, FocusCause::System}}, {}, 2},
    {"the user's last choice counts", 1, {{2, FocusCause::User}, {3, FocusCause::User}}, {}, 3},
    {"the user's choice has gone", 1, {{2, FocusCause::User}}, {2}, 1},
    {"the starter has gone too", 1, {{2, FocusCause::User}}, {1, 2}, std::nullopt},
    {"started with the focus nowhere", 0, {{2, FocusCause::System}}, {}, std::nullopt},
};

TEST(FocusReturnTest, GoesBackToTheStarterUnlessTheUserWentElsewhere) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FocusReturn<int> rule(c.starter);
        for (const auto& [control, cause] : c.arrivals) rule.arrived(control, cause);
        EXPECT_EQ(rule.target([&](int control) { return !c.gone.count(control); }), c.expected);
    }
}

}  // namespace
}  // namespace qirvel
