// Relogin, reboot and ADSL line reset: fixed request sequences on the modem.
#pragma once

namespace qirvel {

struct AppContext;
class MainView;

// view may be null only together with silent; ask shows the confirmation box first.
void doRelogin(AppContext& context, MainView* view, bool ask, bool silent);
void doReboot(AppContext& context, MainView* view, bool ask, bool silent);
void resetDslLine(AppContext& context);

}  // namespace qirvel
