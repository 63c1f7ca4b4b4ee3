// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the table reader on status pages of a modem's size and on oversized ones.
#include <benchmark/benchmark.h>

#include <string>

#include "modem/page_reader.h"

namespace {

// One statistics row as the modem writes them: label cell, value cells, entities, breaks.
std::string statusRow(int index) {
    const std::string n = std::to_string(index);
    return "  <tr>\n    <td class=\"hd\">&nbsp;Counter " + n + ":&nbsp;</td>\n    <td>" + n +
           "0234</td>\n    <td><b>Up</b></td>\n    <td>line<br>" + n + "</td>\n  </tr>\n";
}

// A whole page of about the given size: head, script and a long statistics table.
std::string statusPage(std::size_t size) {
    std::string page =
        "<html>\n<head>\n<meta http-equiv=\"Pragma\" content=\"no-cache\">\n"
        "<link rel=\"stylesheet\" href=\"stylemain.css\" type=\"text/css\">\n"
        "<script language=\"javascript\">\nfunction refresh() { location.href = 'statsifc.html'; }\n"
        "</script>\n</head>\n<body>\n<b>Interface statistics</b><br><br>\n"
        "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n";
    for (int index = 0; page.size() < size; ++index) page += statusRow(index);
    return page + "</table>\n<input type=\"button\" onClick=\"refresh()\" value=\"Refresh\">\n</body>\n</html>\n";
}

void BM_ScrapePage(benchmark::State& state) {
    const std::string page = statusPage(static_cast<std::size_t>(state.range(0)));
    qirvel::PageTable table;
    for (auto _ : state) benchmark::DoNotOptimize(qirvel::scrapePage(page, table));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

}  // namespace

BENCHMARK(BM_ScrapePage)->Arg(8 << 10)->Arg(64 << 10)->Arg(1 << 20);

BENCHMARK_MAIN();
