// SPDX-License-Identifier: GPL-3.0-or-later
// The configure workflow and the IPTV interface group.
#include "modem/configure.h"

#include <algorithm>
#include <iterator>

#include "base/provider_profile.h"
#include "base/text.h"
#include "base/views.h"
#include "modem/connections_report.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/page_reader.h"
#include "modem/provisioning_run.h"
#include "modem/pvc.h"
#include "platform/toolkit.h"

namespace qirvel {

namespace {

constexpr int16_t kVpi = 1;
constexpr int16_t kIptvVcis[] = {91, 92};

// The guest credentials in the text are the provider's, as the check uses them.
std::string wrongLoginText(const ProviderProfile& profile) {
    return "Вы ввели неверный логин. Для гостевого доступа используейте логин '" + profile.guestLogin + "' и пароль '" +
           profile.guestPassword +
           "'.\r\nВаш логин должен начинаться на 'ppp' или 'PRVK' и заканчиваться на '@kvt' или '@prvk'.";
}

bool framedBy(const std::string& login, std::string_view prefix, std::string_view suffix) {
    return utf8Prefix(login, utf8Length(prefix)) == prefix && utf8Suffix(login, utf8Length(suffix)) == suffix;
}

// Provisioning over a modem that does not take the requests would only pretend to work.
bool reportUnreadWanTable(const ModemLink& link, Toolkit& toolkit, MainView& mainView, PageReply reply) {
    if (nothingRead(reply)) {
        showModemNotFound(toolkit);
        mainView.setInfoText(kModemSilentInfo);
    } else if (reply == PageReply::Refused) {
        showWrongAdminPassword(toolkit);
        mainView.setInfoText(wrongPasswordReport(link.state()));
    }
    return reply != PageReply::Answered;
}

// An existing pair is left alone; a single one, or an unusual number, is replaced.
void provisionIptv(ProvisioningRun& run, const PageTable& wanTable, ComputerSide& computer, int iptvRows) {
    if (iptvRows != 2) {
        for (const int16_t vci : kIptvVcis)
            addPvc(run, wanTable, computer, {kVpi, vci, ConnectionMode::Bridge, "", ""});
    }
    createIptvGroup(run);
}

}  // namespace

bool loginAccepted(const ProviderProfile& profile, const std::string& login, const std::string& password) {
    if (login == profile.guestLogin && password == profile.guestPassword) return true;
    return framedBy(login, "ppp", "@kvt") || framedBy(login, "PRVK", "@prvk");
}

int countIptvRows(const PageTable& wanTable, const std::string& model) {
    const std::string names[] = {bridgedConnectionName(kVpi, kIptvVcis[0]), bridgedConnectionName(kVpi, kIptvVcis[1])};
    int count = 0;
    for (int row = 0; row < PageTable::kSize; ++row) {
        const bool iptv = std::any_of(std::begin(names), std::end(names),
                                      [&](const std::string& name) { return wanRowNames(wanTable, row, model, name); });
        count += iptv ? 1 : 0;
    }
    return count;
}

void createIptvGroup(ProvisioningRun& run) {
    run.showStatus("TV_GRP");
    if (!traitsOf(run.model()).takesIptvGroup) return;
    run.send(
        "/groupconfg.cgi?ChoiceLocalBox=nas_1_91|nas_1_92|eth0.3|&Prio=3&Igmp=1&webgroupName=TV_GRP&ChangNo=0"
        "&Action1=1&Mgt=0");
}

// The values checked are the values sent: the boxes are read once, before any event can run.
void configureModem(const ModemLink& link, Toolkit& toolkit, const ProviderProfile& profile, PageTable& wanTable,
                    const ConfigureScreen& screen, ComputerSide& computer) {
    const std::string login = trimSpaces(screen.setup.pppLogin());
    const std::string password = trimSpaces(screen.setup.pppPassword());
    screen.setup.setPppLogin(login);
    screen.setup.setPppPassword(password);
    const ConnectionMode mode = screen.setup.mode();
    // The bridge sends no login to the modem and its boxes cannot be typed in: only the router's
    // login is checked.
    if (mode == ConnectionMode::Router && !loginAccepted(profile, login, password)) {
        toolkit.messageBox(wrongLoginText(profile), "Ошибка", MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    const bool withIptv = screen.setup.iptvTicked();

    const ProgressScope progress(screen.progress, true);
    toolkit.processEvents();
    if (reportUnreadWanTable(link, toolkit, screen.main,
                             readPageTable(link, "/wancfg.cmd?action=view", wanTable).reply))
        return;
    const int iptvRows = countIptvRows(wanTable, link.model());

    ProvisioningRun run(link, toolkit, progress.view());
    addPvc(run, wanTable, computer, {kVpi, kInternetVci, mode, login, password});
    if (withIptv) provisionIptv(run, wanTable, computer, iptvRows);
    if (run.outcome() != ModemReply::Accepted) {
        screen.main.setInfoText(failureInfo(run.outcome(), link.state()));
        return;
    }
    screen.main.notice(true);
    showConnections(link, toolkit, screen.main, wanTable);
}

}  // namespace qirvel
