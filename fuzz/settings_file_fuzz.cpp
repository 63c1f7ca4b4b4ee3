// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary settings files to the reader and checks that what it read is written back intact.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/app_state.h"
#include "base/provider_profile.h"
#include "base/settings_file.h"
#include "scratch_directory.h"

namespace {

void writeFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out.flush()) std::abort();
}

qirvel::AppState startValues() {
    qirvel::ProviderProfile profile;
    profile.defaultModemAddress = "127.0.0.1:9";
    return qirvel::startState(profile);
}

qirvel::SubscriberControls controlsFrom(const qirvel::AppState& state) {
    return {state.pppLogin, state.pppPassword, state.mode, state.wifiKey};
}

bool holdsLineBreak(const std::string& value) { return value.find_first_of("\r\n") != std::string::npos; }

// The writer ends each line with CR LF, so only values without either can be expected back
// byte for byte.
bool plainValues(const qirvel::AppState& state) {
    for (const std::string* value : {&state.modemAddress, &state.adminUser, &state.adminPassword, &state.pppLogin, &state.pppPassword,
                                     &state.wifiKey, &state.model})
        if (holdsLineBreak(*value)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const qirvel::fuzzing::ScratchDirectory scratch;
    static const std::string fuzzedPath = scratch.file("fuzzed.txt");
    static const std::string rewrittenPath = scratch.file("rewritten.txt");

    writeFile(fuzzedPath, std::string_view(reinterpret_cast<const char*>(data), size));
    qirvel::AppState first = startValues();
    qirvel::readSettings(fuzzedPath, first);
    const std::string written = qirvel::settingsText(first, controlsFrom(first));

    writeFile(rewrittenPath, written);
    qirvel::AppState second = startValues();
    qirvel::readSettings(rewrittenPath, second);
    if (plainValues(first) && qirvel::settingsText(second, controlsFrom(second)) != written) std::abort();
    return 0;
}
