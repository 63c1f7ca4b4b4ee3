// The line parameters report: which page and cells each model uses, and the report text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qirvel {

struct AppContext;
class MainView;
class PageTable;

// "d:h:m:s" in Russian words; the empty text for "N/A", the empty text and fewer than four
// parts. Parts are kept as they stand; parts beyond the fourth are ignored.
std::string formatUptime(std::string_view text);

// Where a model keeps its line statistics. The fallback (empty: none) is read in place of the
// page when the page left cell (0, 0) empty.
struct LinePages {
    std::string page;
    std::string fallback;
};

// nullopt for a model that has no known statistics page: nothing is requested for it.
std::optional<LinePages> linePagesFor(std::string_view model);

// The report from the model's cells of lineTable; all values empty for an unknown model.
std::string buildLineReport(std::string_view model, const PageTable& lineTable);

// The "Параметры Линии" button.
void showLineParameters(AppContext& context, MainView& view);

}  // namespace qirvel
