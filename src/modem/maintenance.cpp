// Relogin, reboot and ADSL line reset: fixed request sequences on the modem.
#include "modem/maintenance.h"

#include "app/app_context.h"
#include "app/views.h"
#include "modem/modem_failure.h"

namespace qirvel {

namespace {

bool confirmed(AppContext& context, const char* text, const char* title) {
    return context.toolkit.messageBox(text, title, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// What the information area says when no request of a command was taken by the modem.
const char* failureText(std::initializer_list<HttpAnswer> answers) {
    bool anyAnswered = false;
    for (const auto& answer : answers) {
        if (acceptedByModem(answer)) return nullptr;
        anyAnswered = anyAnswered || answer.answered;
    }
    return anyAnswered ? kWrongPasswordInfo : kModemSilentInfo;
}

}  // namespace

void doRelogin(AppContext& context, MainView* view, bool ask, bool silent) {
    if (ask && !confirmed(context, "Сейчас произойдет ОТКЛЮЧЕНИЕ от сети Интернет. Продолжить?", "Релогин"))
        return;
    if (!silent) view->setInfoText("Отключение от сети Интернет... Подождите...");
    context.toolkit.processEvents();
    const ModemLink link = context.link();
    const HttpAnswer first = link.exchange("/disconnect.cgi", 1);
    const HttpAnswer second = link.exchange("/disconnect.html", 1);
    if (silent) return;
    if (const char* failure = failureText({first, second})) {
        view->setInfoText(failure);
        return;
    }
    view->setInfoText(
        "Отсоединение успешно.\r\nНажмите кнопку 'СОСТОЯНИЕ ПОДКЛЮЧЕНИЯ' чтобы узнать ваш новый IP адрес.");
}

void doReboot(AppContext& context, MainView* view, bool ask, bool silent) {
    if (ask && !confirmed(context,
                          "Вы действительно хотите перезагрузить модем? Все не сохраненные данные будут уничтожены!",
                          "Перезагрузка модема"))
        return;
    const std::string& device = context.state.device;
    const char* path = (device == "ZXDSL 831CII" || device == "ZXDSL 831") ? "/rebootinfo.cgi" : "/clear.html";
    const HttpAnswer answer = context.link().exchange(path, 0);
    if (silent) return;
    // The notice asks for a reboot; it goes away only when the modem took the request.
    if (const char* failure = failureText({answer})) {
        view->setInfoText(failure);
        return;
    }
    view->notice(false);
}

void resetDSL(AppContext& context) {
    context.link().exchange("/adslcfg.cgi?adslDisable=0&adslFlag=134217855", 0);
}

}  // namespace qirvel
