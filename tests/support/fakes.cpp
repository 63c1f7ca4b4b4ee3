// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the platform seams and the views.
#include "fakes.h"

#include <algorithm>

namespace qirvel::testing {

std::string tablePage(const std::vector<std::vector<std::string>>& rows) {
    std::string page = "<html><body><table>\n";
    for (const auto& row : rows) {
        page += "<tr>";
        for (const auto& cell : row) page += "<td>" + cell + "</td>";
        page += "</tr>\n";
    }
    return page + "</table></body></html>\n";
}

HttpAnswer FakeTransport::send(const HttpCall& call) {
    calls.push_back(call);
    if (onSend) onSend(call);
    const auto found = answers_.find(call.path);
    if (found == answers_.end()) return {};
    HttpAnswer answer = found->second;
    if (call.readLimit > 0 && answer.body.size() > kHttpChunkSize * static_cast<std::size_t>(call.readLimit))
        answer.body.resize(kHttpChunkSize * static_cast<std::size_t>(call.readLimit));
    return answer;
}

void FakeTransport::answer(const std::string& path, std::string body, int status) {
    answers_[path] = HttpAnswer{std::move(body), true, status};
}

void FakeTransport::noAnswer(const std::string& path) { answers_.erase(path); }

void FakeTransport::cutAfterSending(const std::string& path) {
    HttpAnswer cut;
    cut.cutAfterSending = true;
    answers_[path] = cut;
}

std::vector<std::string> FakeTransport::paths() const {
    std::vector<std::string> result;
    for (const auto& call : calls) result.push_back(call.path);
    return result;
}

MsgAnswer ScriptedToolkit::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                      MsgButtons buttons) {
    boxes.push_back({text, title, icon, buttons});
    if (answers.empty()) return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    const MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string ScriptedToolkit::inputBox(const std::string& prompt, const std::string& title, const std::string& preset) {
    inputsShown.push_back({prompt, title, preset});
    if (inputs.empty()) return preset;
    std::string text = inputs.front();
    inputs.pop_front();
    return text;
}

std::string ScriptedToolkit::saveFileDialog(const std::string& title, const std::string& suggestedPath,
                                            const std::string& filter) {
    saveDialogsShown.push_back({title, suggestedPath, filter});
    if (savePaths.empty()) return {};
    std::string path = savePaths.front();
    savePaths.pop_front();
    return path;
}

void ScriptedToolkit::processEvents() {
    ++processEventsCount;
    if (onProcessEvents) onProcessEvents();
}

std::optional<WindowId> FakeWindowLookup::findVisibleWindow(const std::string& title) {
    ++lookups;
    if (lookups <= appearsAfterLookups) return std::nullopt;
    const auto found = std::find(existing.begin(), existing.end(), title);
    if (found == existing.end()) return std::nullopt;
    return kFirstWindowId + static_cast<WindowId>(found - existing.begin());
}

bool FakeWindowLookup::typeInto(WindowId window, const std::string& text) {
    keystrokes.push_back(text);
    typedInto.push_back(window);
    return true;
}

void PrintTo(const ShownBox& box, std::ostream* out) {
    const char* icon = box.icon == MsgIcon::Error ? "error" : box.icon == MsgIcon::Exclamation ? "exclamation" : "no";
    *out << "box \"" << box.title << "\" (" << icon << " icon, " << (box.buttons == MsgButtons::YesNo ? "Yes/No" : "OK")
         << "): \"" << box.text << "\"";
}

ProviderProfile loopbackTestProfile() {
    ProviderProfile profile;
    profile.defaultModemAddress = "127.0.0.1:9";
    profile.ethernetModemAddress = "127.0.0.1:9";
    profile.usbModemAddress = "127.0.0.2:9";
    profile.dnsServer = "127.0.0.1";
    profile.mailHost = "localhost";
    profile.traceSite = "localhost";
    return profile;
}

FakeModem::FakeModem() : state(startState(loopbackTestProfile())) {}

TestContext::TestContext()
    : profile(loopbackTestProfile()), context{state,     profile, tables, http,           toolkit,  clock,
                                              processes, windows, ras,    networkManager, wallClock} {}

}  // namespace qirvel::testing
