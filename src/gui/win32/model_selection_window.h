// SPDX-License-Identifier: GPL-3.0-or-later
// The model selection window: the first window, which leads to the main window.
#pragma once

#include <string>

#include "base/views.h"
#include "gui/win32/form_window.h"

namespace qirvel {

struct AppContext;

// What Next opens: the main window, prepared for the model the state now holds. Called again
// for a later model while the first is still open (the command line may name several): the
// open main window is then prepared for the new one rather than a second opened.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    virtual void openFor(const std::string& model) = 0;
};

class ModelSelectionWindow : public FormWindow, public SelectionView {
public:
    ModelSelectionWindow(AppContext& context, MainWindowHost& mainWindow);

    // Whole text, case-sensitive; when no entry equals it the selection stays as it was.
    bool selectByText(const std::string& text) override;
    // Hands the selected model to the main window and closes this one; with none selected it
    // says that a model is to be chosen, and stays.
    void next() override;

    // The model selected in the list; empty when none is.
    std::string selectedModel() const;

protected:
    void command(const forms::Control& control, int notification) override;
    // Enter is Next wherever a button does not take it; Escape is Exit.
    void enterPressed() override { next(); }
    void escapePressed() override { close(); }

private:
    void detect();
    void expertSettings();

    AppContext& context_;
    MainWindowHost& mainWindow_;
    HWND list_;
};

}  // namespace qirvel
