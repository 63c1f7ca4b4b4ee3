// SPDX-License-Identifier: GPL-3.0-or-later
// Typed values in a query string: only the bytes that would break the query or the request
// line are encoded.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace qirvel {
namespace {

struct EncodeCase {
    const char* name;
    std::string typed;
    std::string sent;
};

class PercentEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncode, EncodesOnlyWhatBreaksTheQuery) { EXPECT_EQ(percentEncode(GetParam().typed), GetParam().sent); }

std::string everyOtherPrintable() {
    std::string text;
    for (char ch = 0x21; ch < 0x7F; ++ch) {
        if (std::string("&#%+=").find(ch) == std::string::npos) text += ch;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Values, PercentEncode,
    ::testing::Values(EncodeCase{"OrdinaryLogin", "ppp123@kvt", "ppp123@kvt"},
                      EncodeCase{"HostName", "my-pc_1.lan", "my-pc_1.lan"},
                      EncodeCase{"QueryBreakers", "a&b#c%d+e=f", "a%26b%23c%25d%2Be%3Df"},
                      EncodeCase{"Space", " a b ", "%20a%20b%20"},
                      EncodeCase{"ControlBytes", std::string("\x01\t\r\n", 4) + std::string(1, '\0') + "\x1f\x7f",
                                 "%01%09%0D%0A%00%1F%7F"},
                      EncodeCase{"BytesFromEighty", "\x80\xff", "%80%FF"}, EncodeCase{"Cyrillic", "Ёж", "%D0%81%D0%B6"},
                      EncodeCase{"EveryOtherPrintableAsTyped", everyOtherPrintable(), everyOtherPrintable()},
                      EncodeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel
