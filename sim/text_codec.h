// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of what arrives in a request (percent escapes, query strings, basic credentials)
// and encoding of what leaves as JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zxdsl {

// Percent escapes become bytes; with plusIsSpace, "+" becomes a space as in form data.
std::string percentDecode(std::string_view text, bool plusIsSpace);

// "a=1&b=2" as decoded name/value pairs in their order; a name without "=" gets the empty value.
using QueryParams = std::vector<std::pair<std::string, std::string>>;
QueryParams parseQuery(std::string_view query);
// The first value of a name, if the name is there at all.
std::optional<std::string> queryValue(const QueryParams& params, std::string_view name);

std::optional<std::string> base64Decode(std::string_view text);

// A JSON string literal, quotes included. Valid UTF-8 passes through; a text that is not
// valid UTF-8 is read as Latin-1 so that every byte stays visible.
std::string jsonString(std::string_view text);

// Characters of a text: code points when it is valid UTF-8, bytes otherwise.
std::size_t characterCount(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zxdsl
