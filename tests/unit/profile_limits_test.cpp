// SPDX-License-Identifier: GPL-3.0-or-later
// The provider profile's HTTP time-outs are held to a sane range whatever the file says.
#include <gtest/gtest.h>

#include <string>

#include "base/provider_profile.h"
#include "temp_dir.h"

namespace qirvel::testing {
namespace {

struct LimitCase {
    const char* name;
    const char* lines;
    int connectMs;
    int stallMs;
    int operationMs;
    int floorMs;
};

class HttpLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(HttpLimits, AreClampedWhenLoaded) {
    TempDir dir;
    dir.write("profile.txt", GetParam().lines);
    ProviderProfile profile;
    ASSERT_TRUE(loadProviderProfile(dir.file("profile.txt"), profile));
    EXPECT_EQ(profile.httpConnectTimeoutMs, GetParam().connectMs);
    EXPECT_EQ(profile.httpStallTimeoutMs, GetParam().stallMs);
    EXPECT_EQ(profile.operationWaitLimitMs, GetParam().operationMs);
    EXPECT_EQ(profile.requestFloorMs, GetParam().floorMs);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, HttpLimits,
    ::testing::Values(
        LimitCase{"DefaultsWhenAbsent", "dns_server=127.0.0.1\n", 3000, 10000, 12000, 250},
        LimitCase{"InRangeKept",
                  "http_connect_timeout_ms=1500\nhttp_stall_timeout_ms=5000\noperation_wait_limit_ms=8000\n"
                  "request_floor_ms=400\n",
                  1500, 5000, 8000, 400},
        // 0 would hand the choice to the HTTP library: minutes of waiting, or none at all.
        LimitCase{"ZeroRaisedToTheFloor",
                  "http_connect_timeout_ms=0\nhttp_stall_timeout_ms=0\noperation_wait_limit_ms=0\nrequest_floor_ms=0\n",
                  500, 1000, 1000, 100},
        LimitCase{"TinyRaisedToTheFloor",
                  "http_connect_timeout_ms=1\nhttp_stall_timeout_ms=999\noperation_wait_limit_ms=999\n"
                  "request_floor_ms=99\n",
                  500, 1000, 1000, 100},
        LimitCase{"HugeLoweredToTheCeiling",
                  "http_connect_timeout_ms=86400000\nhttp_stall_timeout_ms=86400000\n"
                  "operation_wait_limit_ms=86400000\nrequest_floor_ms=86400000\n",
                  60000, 120000, 300000, 10000},
        LimitCase{"MalformedIgnored",
                  "http_connect_timeout_ms=-5\nhttp_stall_timeout_ms=soon\noperation_wait_limit_ms=1e4\n"
                  "request_floor_ms=\n",
                  3000, 10000, 12000, 250}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel::testing
