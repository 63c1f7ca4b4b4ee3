// The Wi-Fi key save: length and model checks, then the key request behind the progress window.
#include "modem/wifi.h"

#include "base/app_context.h"
#include "base/text.h"
#include "base/views.h"
#include "modem/progress_view.h"
#include "modem/modem_failure.h"
#include "modem/provisioning_run.h"

namespace qirvel {

namespace {

constexpr const char* kWifiModel = "ZXDSL 531BII";
constexpr std::size_t kShortestKey = 8;
constexpr std::size_t kLongestKey = 63;

void showError(AppContext& context, const std::string& text) {
    context.toolkit.messageBox(text, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

bool keyLengthAccepted(const std::string& key) {
    const std::size_t length = utf8Length(key);
    return length >= kShortestKey && length <= kLongestKey;
}

ModemReply sendKey(AppContext& context, ProgressHost& progressHost, const std::string& key) {
    const ProgressScope progress(progressHost, true);
    ProvisioningRun run(context, progress.view());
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
    run.context().link().exchange("/info.html", 1);
}

void saveWifiKey(AppContext& context, MainView& mainView, ProgressHost& progressHost, const std::string& key) {
    if (!keyLengthAccepted(key)) {
        showError(context, "Неверная длина пароля. Пароль должен содержать не менее 8 и не более 63 символов.");
        return;
    }
    const std::string& model = context.state.device;
    if (model != kWifiModel) {
        showError(context, "Ваш модем не поддерживает данную функцию!\r\n\r\nВаш модем: " + model +
                               "\r\nТребуется: ZXDSL 531BII");
        return;
    }
    const ModemReply outcome = sendKey(context, progressHost, key);
    if (outcome != ModemReply::Accepted) mainView.setInfoText(failureInfo(outcome));
}

}  // namespace qirvel
