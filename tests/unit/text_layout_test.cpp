// SPDX-License-Identifier: GPL-3.0-or-later
// The layout rules both front-ends measure with: a text made smaller until it fits its box,
// and the tab stops that line a report's columns up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/form.h"

namespace qirvel::forms {
namespace {

TEST(FittedPoints, TakesTheFirstSizeDownFromTheDesignsThatFitsAndStopsAtTheFloor) {
    struct Case {
        const char* name;
        double design;
        double largestFitting;  // sizes above it do not fit
        double fitted;
    };
    const Case cases[] = {
        {"fits as designed", 8.25, 100, 8.25},
        {"fits three steps down", 8.25, 7.5, 7.5},
        {"fits between two steps", 8.25, 7.4, 7.25},
        {"bold caption", 9.75, 8.0, 8.0},
        {"never fits", 8.25, 1, kSmallestFontPoints},
        {"designed below the floor", 5.0, 1, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> asked;
        const double fitted = fittedPoints(c.design, [&](double points) {
            asked.push_back(points);
            return points <= c.largestFitting;
        });
        EXPECT_DOUBLE_EQ(fitted, c.fitted);
        for (const double points : asked) EXPECT_GE(points, std::min(c.design, kSmallestFontPoints));
    }
}

// Every character six pixels wide, Cyrillic ones too: an average character is six pixels and
// the reports' eight characters are 48.
double sixPixelsACharacter(std::string_view text) {
    double width = 0;
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) width += 6;
    return width;
}

TEST(ReportTabStop, FindsTheStopNearestEightCharactersThatLinesEveryColumnUp) {
    struct Case {
        const char* name;
        std::string report;
        double stop;
    };
    const Case cases[] = {
        {"no report", "", 48},
        {"one line with tabs", "Скорость:\t8000", 48},
        {"columns line up at eight characters", "ab\tc\nabcd\td\nno tabs here at all", 48},
        // At 48 the eight-character name runs to the second stop; from 50 on both reach the first,
        // and a stop 0.25 past the name's end would be too close to say where it falls.
        {"a name as wide as a stop", "abcdefgh\tx\nab\ty", 50},
        {"Cyrillic names", "Имя сети\tx\nКанал\ty", 50},
        {"tabs in a row make one gap", "a\t\tb\nabcdefghi\tb", 48},
        {"lines of different column counts never line up", "a\tb\na\tb\tc", 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(reportTabStop(c.report, sixPixelsACharacter), c.stop);
    }
}

}  // namespace
}  // namespace qirvel::forms
