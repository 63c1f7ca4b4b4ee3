// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary argument texts to the command-line splitter and runs them over offline fakes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "base/app_state.h"
#include "base/provider_profile.h"
#include "base/views.h"
#include "modem/modem_link.h"
#include "platform/http_transport.h"
#include "platform/toolkit.h"

namespace {

constexpr char kModemHost[] = "127.0.0.1";
constexpr uint16_t kModemPort = 9;

// Every request must go to the modem the state names; each is answered as the modem would.
class LoopbackOnlyTransport : public qirvel::HttpTransport {
public:
    qirvel::HttpAnswer send(const qirvel::HttpCall& call) override {
        if (call.host != kModemHost || call.port != kModemPort || ended) std::abort();
        ++calls;
        return {"<html><body>OK</body></html>", true, 200};
    }
    bool ended = false;
    int calls = 0;
};

class EndingToolkit : public qirvel::Toolkit {
public:
    explicit EndingToolkit(LoopbackOnlyTransport& transport) : transport_(transport) {}
    // The command line runs without a user: a box would block a maintenance script.
    qirvel::MsgAnswer messageBox(const std::string&, const std::string&, qirvel::MsgIcon, qirvel::MsgButtons) override {
        std::abort();
    }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override { std::abort(); }
    void processEvents() override {}
    void endProgram() override {
        if (transport_.ended) std::abort();
        transport_.ended = true;
    }

private:
    LoopbackOnlyTransport& transport_;
};

// The selection window takes whatever model text it is given, as its list would not.
class TakingSelection : public qirvel::SelectionView {
public:
    explicit TakingSelection(qirvel::AppState& state) : state_(state) {}
    bool selectByText(const std::string& text) override {
        selected_ = text;
        return true;
    }
    void next() override { state_.model = selected_; }

private:
    qirvel::AppState& state_;
    std::string selected_;
};

void checkTokens(std::string_view text) {
    for (const auto& token : qirvel::splitCommandLine(text)) {
        const std::string& key = token.key;
        if (key.find(':') != std::string::npos || key.find("--") != std::string::npos) std::abort();
        if (!key.empty() && (key.front() == ' ' || key.back() == ' ')) std::abort();
        if (token.value.find(':') != std::string::npos || token.value.find("--") != std::string::npos) std::abort();
        if (!token.hasValue && !token.value.empty()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkTokens(text);

    qirvel::ProviderProfile profile;
    profile.defaultModemAddress = std::string(kModemHost) + ":" + std::to_string(kModemPort);
    profile.ethernetModemAddress = profile.defaultModemAddress;
    profile.usbModemAddress = profile.defaultModemAddress;
    qirvel::AppState state = qirvel::startState(profile);
    LoopbackOnlyTransport http;
    EndingToolkit toolkit(http);
    TakingSelection selection(state);
    qirvel::executeCommandLine(text, qirvel::ModemLink(state, http), toolkit, selection, [](const std::string&) {});

    // Relogin, the costliest token, sends two requests; nothing else may be sent.
    if (static_cast<std::size_t>(http.calls) > 2 * qirvel::splitCommandLine(text).size()) std::abort();
    return 0;
}
