// Relogin, reboot and ADSL line reset: fixed request sequences on the modem.
#include "modem/maintenance.h"

#include "base/app_context.h"
#include "base/views.h"
#include "modem/modem_failure.h"

namespace qirvel {

namespace {

bool confirmed(AppContext& context, const char* text, const char* title) {
    return context.toolkit.messageBox(text, title, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// A command went through when the modem took one of its requests; otherwise the worst
// reply says why not.
ModemReply commandReply(std::initializer_list<HttpAnswer> answers) {
    ModemReply worst = ModemReply::Accepted;
    for (const auto& answer : answers) {
        const ModemReply reply = classifyReply(answer);
        if (reply == ModemReply::Accepted) return reply;
        worst = worseReply(worst, reply);
    }
    return worst;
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
    if (const ModemReply reply = commandReply({first, second}); reply != ModemReply::Accepted) {
        view->setInfoText(failureInfo(reply));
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
    // The notice asks for a reboot; it goes away only when the modem took the request. A modem
    // that drops the connection after the request reached it has gone down to reboot before
    // answering: that is taken too.
    const ModemReply reply = answer.cutAfterSending ? ModemReply::Accepted : commandReply({answer});
    if (reply != ModemReply::Accepted) {
        view->setInfoText(failureInfo(reply));
        return;
    }
    view->notice(false);
}

void resetDslLine(AppContext& context) {
    context.link().exchange("/adslcfg.cgi?adslDisable=0&adslFlag=134217855", 0);
}

}  // namespace qirvel
