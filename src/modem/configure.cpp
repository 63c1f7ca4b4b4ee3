// The configure workflow and the IPTV interface group.
#include "modem/configure.h"

#include <algorithm>
#include <iterator>

#include "base/app_context.h"
#include "base/text.h"
#include "base/views.h"
#include "modem/connections_report.h"
#include "modem/modem_failure.h"
#include "modem/page_table.h"
#include "modem/progress_view.h"
#include "modem/provisioning_run.h"
#include "modem/pvc.h"

namespace qirvel {

namespace {

constexpr int16_t kVpi = 1;
constexpr int16_t kIptvVcis[] = {91, 92};

// The guest credentials in the text are the provider's, as the check uses them.
std::string wrongLoginText(const ProviderProfile& profile) {
    return "Вы ввели неверный логин. Для гостевого доступа используейте логин '" + profile.guestLogin +
           "' и пароль '" + profile.guestPassword +
           "'.\r\nВаш логин должен начинаться на 'ppp' или 'PRVK' и заканчиваться на '@kvt' или '@prvk'.";
}

bool framedBy(const std::string& login, std::string_view prefix, std::string_view suffix) {
    return utf8Prefix(login, utf8Length(prefix)) == prefix && utf8Suffix(login, utf8Length(suffix)) == suffix;
}

enum class WanRead { Read, NoAnswer, Refused };

// The status catches a refusal without a page; the table's own "401" mark a refusal page
// sent with another status.
WanRead readWanTable(AppContext& context) {
    PageTable& wanTable = context.tables.wanTable;
    const HttpAnswer answer = context.link().exchange("/wancfg.cmd?action=view", 0);
    const std::size_t length = scrapePage(answer.body, wanTable);
    if (answer.status == 401 || wanTable.cell(0, 0) == "401") return WanRead::Refused;
    if (length == 0) return WanRead::NoAnswer;
    return WanRead::Read;
}

// Provisioning over a modem that does not take the requests would only pretend to work.
bool reportUnreadWanTable(AppContext& context, MainView& mainView, WanRead read) {
    if (read == WanRead::NoAnswer) {
        showModemNotFound(context.toolkit);
        mainView.setInfoText(kModemSilentInfo);
    } else if (read == WanRead::Refused) {
        showWrongAdminPassword(context.toolkit);
        mainView.setInfoText(kWrongPasswordInfo);
    }
    return read != WanRead::Read;
}

// An existing pair is left alone; a single one, or an unusual number, is replaced.
void provisionIptv(ProvisioningRun& run, InterfaceChooser& interfaceDialog, int iptvRows) {
    if (iptvRows != 2) {
        for (const int16_t vci : kIptvVcis) addPvc(run, interfaceDialog, kVpi, vci, kBridgeMode, "", "");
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
    if (run.context().state.device != "ZXDSL 531BII") return;
    run.send(
        "/groupconfg.cgi?ChoiceLocalBox=nas_1_91|nas_1_92|eth0.3|&Prio=3&Igmp=1&webgroupName=TV_GRP&ChangNo=0"
        "&Action1=1&Mgt=0");
}

// The values checked are the values sent: the boxes are read once, before any event can run.
void configureModem(AppContext& context, MainView& mainView, ModemSetupView& setupView, ProgressHost& progressHost,
                    InterfaceChooser& interfaceDialog) {
    const std::string login = trimSpaces(setupView.pppLogin());
    const std::string password = trimSpaces(setupView.pppPassword());
    setupView.setPppLogin(login);
    setupView.setPppPassword(password);
    if (!loginAccepted(context.profile, login, password)) {
        context.toolkit.messageBox(wrongLoginText(context.profile), "Ошибка", MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    const int mode = setupView.modeIndex();
    const bool withIptv = setupView.iptvTicked();

    const ProgressScope progress(progressHost, true);
    context.toolkit.processEvents();
    if (reportUnreadWanTable(context, mainView, readWanTable(context))) return;
    const int iptvRows = countIptvRows(context.tables.wanTable, context.state.device);

    ProvisioningRun run(context, progress.view());
    addPvc(run, interfaceDialog, kVpi, kInternetVci, mode, login, password);
    if (withIptv) provisionIptv(run, interfaceDialog, iptvRows);
    if (run.outcome() != ModemReply::Accepted) {
        mainView.setInfoText(failureInfo(run.outcome()));
        return;
    }
    mainView.notice(true);
    showConnections(context, mainView);
}

}  // namespace qirvel
