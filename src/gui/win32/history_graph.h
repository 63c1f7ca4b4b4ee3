// SPDX-License-Identifier: GPL-3.0-or-later
// The history window's three graphs and their legend, painted with GDI from the history's view:
// the same curves, markers, stretches without readings, ticks and scale the Qt charts show.
#pragma once

#include <windows.h>

#include <array>

#include "history/history_view.h"

namespace qirvel {

struct GraphFonts {
    HFONT text;
    HFONT bold;
};

// What was drawn of each graph, for a screen reader's sentence and the tests.
struct PaintedGraph {
    RECT plot{};
    int decimals = 0;
    bool noData = true;
    int points = 0;  // of its curves
    int marks = 0;   // events marked
};

// Paints the view into the area of the device context: three graphs one under the other and the
// legend below them, on white.
std::array<PaintedGraph, 3> paintHistoryGraphs(HDC dc, const RECT& area, const HistoryView& view,
                                               const UtcOffsetAt& utcOffsetAt, const GraphFonts& fonts);

// The pixel columns of a graph's plot in an area that wide: as many buckets as are worth reading.
int graphColumns(HDC dc, const RECT& area, const GraphFonts& fonts);

}  // namespace qirvel
