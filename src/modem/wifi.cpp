// SPDX-License-Identifier: GPL-3.0-or-later
// The Wi-Fi key save: length and model checks, then the key request behind the progress window.
#include "modem/wifi.h"

#include "base/text.h"
#include "base/views.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/modem_link.h"
#include "modem/provisioning_run.h"
#include "platform/toolkit.h"

namespace qirvel {

namespace {

constexpr std::size_t kShortestKey = 8;
constexpr std::size_t kLongestKey = 63;

void showError(Toolkit& toolkit, const std::string& text) {
    toolkit.messageBox(text, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

bool keyLengthAccepted(const std::string& key) {
    const std::size_t length = utf8Length(key);
    return length >= kShortestKey && length <= kLongestKey;
}

ModemReply sendKey(const ModemLink& link, Toolkit& toolkit, ProgressHost& progressHost, const std::string& key) {
    const ProgressScope progress(progressHost, true);
    ProvisioningRun run(link, toolkit, progress.view());
    sendWifiKey(run, key);
    return run.outcome();
}

}  // namespace

void sendWifiKey(ProvisioningRun& run, const std::string& pass) {
    run.showStatus("Пароль Wi-Fi");
    run.send("/wlsecurity_11g.wl?wlAuthMode=psk&wlWpaPsk=" + percentEncode(pass) +
             "&wlWpaGtkRekey=0&wlWep=disabled&wlWpa=tkip");
    // Only the key request tells whether the key was stored; this page read says nothing
    // about it, so its answer is not judged.
    run.sendUnjudged("/info.html");
}

void saveWifiKey(const ModemLink& link, Toolkit& toolkit, MainView& mainView, ProgressHost& progressHost,
                 const std::string& key) {
    if (!keyLengthAccepted(key)) {
        showError(toolkit, "Неверная длина пароля. Пароль должен содержать не менее 8 и не более 63 символов.");
        return;
    }
    const std::string& model = link.model();
    if (!traitsOf(model).hasWifi) {
        showError(toolkit, "Ваш модем не поддерживает данную функцию!\r\n\r\nВаш модем: " + model +
                               "\r\nТребуется: " + std::string(wifiModelName()));
        return;
    }
    // Without a word the user cannot tell a stored key from a lost click.
    const ModemReply outcome = sendKey(link, toolkit, progressHost, key);
    if (outcome == ModemReply::Accepted) mainView.setInfoText(kWifiKeySavedInfo);
    else if (outcome == ModemReply::NoAnswer)
        mainView.setInfoText(failureInfo(outcome, link.state()) + "\r\n" + kWifiKeyNotSavedInfo);
    else mainView.setInfoText(failureInfo(outcome, link.state()));
}

}  // namespace qirvel
