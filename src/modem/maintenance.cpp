// SPDX-License-Identifier: GPL-3.0-or-later
// Relogin, reboot and ADSL line reset: fixed request sequences on the modem.
#include "modem/maintenance.h"

#include <initializer_list>

#include "base/views.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/modem_link.h"
#include "platform/toolkit.h"

namespace qirvel {

namespace {

bool confirmed(Toolkit& toolkit, const char* text, const char* title) {
    return toolkit.messageBox(text, title, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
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

struct DisconnectAnswers {
    HttpAnswer first;
    HttpAnswer second;
};

// Which of the two pages a model knows is not known, so both are asked for.
DisconnectAnswers disconnect(const ModemLink& link) {
    HttpAnswer first = link.exchange("/disconnect.cgi", 1);
    HttpAnswer second = link.exchange("/disconnect.html", 1);
    return {std::move(first), std::move(second)};
}

HttpAnswer requestReboot(const ModemLink& link) {
    return link.exchange(std::string(traitsOf(link.model()).rebootPath), 0);
}

}  // namespace

void relogin(const ModemLink& link, Toolkit& toolkit, MainView& view) {
    if (!confirmed(toolkit, "Сейчас произойдет ОТКЛЮЧЕНИЕ от сети Интернет. Продолжить?", "Релогин")) return;
    view.setInfoText("Отключение от сети Интернет... Подождите...");
    toolkit.processEvents();
    const DisconnectAnswers answers = disconnect(link);
    if (const ModemReply reply = commandReply({answers.first, answers.second}); reply != ModemReply::Accepted) {
        view.setInfoText(failureInfo(reply, link.state()));
        return;
    }
    view.setInfoText(
        "Отсоединение успешно.\r\nНажмите кнопку 'СОСТОЯНИЕ ПОДКЛЮЧЕНИЯ' чтобы узнать ваш новый IP адрес.");
}

// The command line's selection window is painted before the requests block, as the window's
// relogin lets it be.
void reloginSilently(const ModemLink& link, Toolkit& toolkit) {
    toolkit.processEvents();
    disconnect(link);
}

void reboot(const ModemLink& link, Toolkit& toolkit, MainView& view) {
    if (!confirmed(toolkit, "Вы действительно хотите перезагрузить модем? Все не сохраненные данные будут уничтожены!",
                   "Перезагрузка модема"))
        return;
    const HttpAnswer answer = requestReboot(link);
    // The notice asks for a reboot; it goes away only when the modem took the request. A modem
    // that drops the connection after the request reached it has gone down to reboot before
    // answering: that is taken too.
    const ModemReply reply = answer.cutAfterSending ? ModemReply::Accepted : commandReply({answer});
    if (reply != ModemReply::Accepted) {
        view.setInfoText(failureInfo(reply, link.state()));
        return;
    }
    view.notice(false);
}

void rebootSilently(const ModemLink& link) { requestReboot(link); }

void resetDslLine(const ModemLink& link) { link.exchange("/adslcfg.cgi?adslDisable=0&adslFlag=134217855", 0); }

}  // namespace qirvel
