// SPDX-License-Identifier: GPL-3.0-or-later
// The model selection window: the first window, which leads to the main window.
#include "gui/win32/model_selection_window.h"

#include <commctrl.h>

#include <optional>

#include "base/app_context.h"
#include "forms/model_selection_form.h"
#include "gui/win32/expert_settings_dialog.h"
#include "gui/win32/guarded_operation.h"
#include "platform/windows_system.h"
#include "gui/win32/win32_toolkit.h"
#include "modem/model_traits.h"
#include "modem/modem_choice.h"
#include "modem/modem_link.h"
#include "version.h"

namespace qirvel {

namespace form = forms::model_selection;

ModelSelectionWindow::ModelSelectionWindow(AppContext& context, MainWindowHost& mainWindow)
    : FormWindow(form::form, nullptr, WindowFrame::Window),
      context_(context),
      mainWindow_(mainWindow),
      list_(control(form::modelList)) {
    for (const std::string_view model : listedModels())
        ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toUtf16(model).c_str()));
    setText(form::versionLabel, titleAndVersion());
    const std::string& device = context_.state.model;
    if (device.empty()) ::SendMessageW(list_, LB_SETCURSEL, 0, 0);
    else selectByText(device);
}

// A text that names no entry changes nothing: a settings file naming another model opens the
// window with none selected, and a later unknown name keeps the choice made before.
bool ModelSelectionWindow::selectByText(const std::string& text) {
    const std::wstring wanted = toUtf16(text);
    const int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        const auto length = ::SendMessageW(list_, LB_GETTEXTLEN, row, 0);
        std::wstring entry(static_cast<std::size_t>(length) + 1, L'\0');
        ::SendMessageW(list_, LB_GETTEXT, row, reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(static_cast<std::size_t>(length));
        if (entry == wanted) {
            ::SendMessageW(list_, LB_SETCURSEL, row, 0);
            return true;
        }
    }
    return false;
}

std::string ModelSelectionWindow::selectedModel() const {
    const auto row = ::SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return {};
    const auto length = ::SendMessageW(list_, LB_GETTEXTLEN, row, 0);
    std::wstring entry(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(list_, LB_GETTEXT, row, reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<std::size_t>(length));
    return toUtf8(entry);
}

void ModelSelectionWindow::next() {
    const std::string model = selectedModel();
    if (model.empty()) {
        const BoxOwner owner(handle());
        showNoModelChosen(context_.toolkit);
        return;
    }
    context_.state.model = model;
    close();
    mainWindow_.openFor(model);
}

void ModelSelectionWindow::command(const forms::Control& control, int notification) {
    if (&control == &form::modelList) {
        if (notification == LBN_DBLCLK) next();
        return;
    }
    if (notification != BN_CLICKED) return;
    if (&control == &form::detectButton) detect();
    else if (&control == &form::exitButton) close();
    else if (&control == &form::expertButton) expertSettings();
    else if (&control == &form::nextButton) next();
}

// Detection forgets the remembered interface, so an 831AII found here always asks for it.
void ModelSelectionWindow::detect() {
    std::optional<std::string> model;
    runGuarded(context_.guard, handle(), {}, [&] {
        const ModemLink link(context_.state, context_.http);
        model = detectModelAfresh(context_.state, link, context_.toolkit, context_.tables.infoTable);
    });
    if (!model) return;
    if (!selectByText(*model)) {
        const BoxOwner owner(handle());
        showUnlistedModel(context_.toolkit, *model);
        return;
    }
    next();
}

// Closing the dialog by its title bar stores nothing.
void ModelSelectionWindow::expertSettings() {
    ExpertSettingsDialog dialog(expertSettingsOf(context_.state), handle());
    dialog.runModal();
    if (dialog.accepted()) applyExpertSettings(context_.state, dialog.settings());
}

}  // namespace qirvel
