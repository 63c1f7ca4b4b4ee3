// SPDX-License-Identifier: GPL-3.0-or-later
// Relogin, reboot and ADSL line reset: fixed request sequences on the modem.
#pragma once

namespace qirvel {

class MainView;
class ModemLink;
class Toolkit;

// The relogin button: asks first, then drops the modem's Internet connection so that it is
// dialled afresh, and says in the information area how that went.
void relogin(const ModemLink& link, Toolkit& toolkit, MainView& view);
// The command line's relogin: no question, no text.
void reloginSilently(const ModemLink& link, Toolkit& toolkit);

// The reboot button: asks first, then reboots the modem by its model's page and hides the
// reboot notice once the modem took it.
void reboot(const ModemLink& link, Toolkit& toolkit, MainView& view);
// The command line's reboot: no question, no notice.
void rebootSilently(const ModemLink& link);

void resetDslLine(const ModemLink& link);

}  // namespace qirvel
