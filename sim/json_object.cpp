// SPDX-License-Identifier: GPL-3.0-or-later
// One-line JSON objects and arrays.
#include "json_object.h"

#include "text_codec.h"

namespace zxdsl {

void JsonObject::appendKey(std::string_view key) {
    if (!members_.empty()) members_ += ',';
    members_ += jsonString(key);
    members_ += ':';
}

JsonObject& JsonObject::add(std::string_view key, std::string_view text) {
    appendKey(key);
    members_ += jsonString(text);
    return *this;
}

JsonObject& JsonObject::add(std::string_view key, std::int64_t number) {
    appendKey(key);
    members_ += std::to_string(number);
    return *this;
}

JsonObject& JsonObject::add(std::string_view key, bool flag) {
    appendKey(key);
    members_ += flag ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::addJson(std::string_view key, std::string_view json) {
    appendKey(key);
    members_ += json;
    return *this;
}

std::string jsonArray(const std::vector<std::string>& jsonValues) {
    std::string out = "[";
    for (std::size_t i = 0; i < jsonValues.size(); ++i) {
        if (i > 0) out += ',';
        out += jsonValues[i];
    }
    return out + "]";
}

std::string jsonStringArray(const std::vector<std::string>& texts) {
    std::vector<std::string> values;
    values.reserve(texts.size());
    for (const auto& text : texts) values.push_back(jsonString(text));
    return jsonArray(values);
}

}  // namespace zxdsl
