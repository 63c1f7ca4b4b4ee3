// SPDX-License-Identifier: GPL-3.0-or-later
// A small builder of one-line JSON objects, enough for the request log and the state dump.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zxdsl {

class JsonObject {
public:
    JsonObject& add(std::string_view key, std::string_view text);
    JsonObject& add(std::string_view key, const char* text) { return add(key, std::string_view(text)); }
    JsonObject& add(std::string_view key, std::int64_t number);
    JsonObject& add(std::string_view key, int number) { return add(key, static_cast<std::int64_t>(number)); }
    JsonObject& add(std::string_view key, bool flag);
    // A value that is already JSON (an object, an array, null).
    JsonObject& addJson(std::string_view key, std::string_view json);
    std::string str() const { return "{" + members_ + "}"; }

private:
    void appendKey(std::string_view key);
    std::string members_;
};

// A JSON array of values that are already JSON.
std::string jsonArray(const std::vector<std::string>& jsonValues);
std::string jsonStringArray(const std::vector<std::string>& texts);

}  // namespace zxdsl
