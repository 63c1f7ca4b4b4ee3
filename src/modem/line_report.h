// SPDX-License-Identifier: GPL-3.0-or-later
// The line parameters report: the model's statistics page read into numbers' texts, and the
// report text.
#pragma once

#include <string>
#include <string_view>

#include "base/line_cells.h"
#include "modem/page_reader.h"

namespace qirvel {

struct ModelTraits;
class MainView;
class ModemLink;
class PageTable;
class Toolkit;

// "d:h:m:s" in Russian words; the empty text for "N/A", the empty text and fewer than four
// parts. Parts are kept as they stand; parts beyond the fourth are ignored.
std::string formatUptime(std::string_view text);

LineCells readLineCells(const ModelTraits& traits, const PageTable& lineTable);

// Whether any of the cells holds something beyond the blanks and the " / " of a pair: a page of
// garbage leaves them all blank.
bool holdsLineValues(const LineCells& cells);

// Reads the model's statistics page, or its fallback page in its place when the first one
// left cell (0, 0) empty. Nothing is requested for a model without a statistics page: the
// table is left empty and the read counts as unanswered.
PageRead readLinePage(const ModemLink& link, const ModelTraits& traits, PageTable& lineTable);

// The report from the model's cells of lineTable; all values empty for an unknown model. With
// units, each figure that is there says what it is counted in (for a reader without the window's
// captions, such as the support desk).
std::string buildLineReport(std::string_view model, const PageTable& lineTable, bool withUnits = false);

// The "Параметры Линии" button: the report, or what kept it from being made.
void showLineParameters(const ModemLink& link, Toolkit& toolkit, MainView& view, PageTable& lineTable);

}  // namespace qirvel
