// SPDX-License-Identifier: GPL-3.0-or-later
// Which model answers which path: a request the program should never send to the current
// model gets a 404, so that sending it shows in a test instead of quietly working.
#pragma once

#include <string_view>

namespace zxdsl {

// `disconnectPage` empty: both disconnect pages are known; otherwise only that one.
bool modelKnowsPath(std::string_view model, std::string_view path, std::string_view disconnectPage);

}  // namespace zxdsl
