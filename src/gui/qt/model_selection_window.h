// SPDX-License-Identifier: GPL-3.0-or-later
// The model selection window: the first window, which leads to the main window.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>

#include "base/views.h"
#include "gui/qt/line_history.h"
#include "gui/qt/modal_runner.h"

class QListWidget;
class QPushButton;

namespace qirvel {

struct AppContext;
class MainWindow;

class ModelSelectionWindow : public QWidget, public SelectionView {
    Q_OBJECT
public:
    // The history store opener goes to the main window that next() opens.
    ModelSelectionWindow(AppContext& context, std::string settingsPath, HistoryStoreOpener openHistory = {},
                         QWidget* parent = nullptr);

    // Whole text, case-sensitive; when no entry equals it the selection stays as it was.
    bool selectByText(const std::string& text) override;
    // Opens the main window prepared for the selected model and closes this one; a later call
    // prepares that same main window for the model then selected. With none selected it says
    // that a model is to be chosen, and stays.
    void next() override;

    // Also handed to the main window that next() opens.
    void setModalRunner(ModalRunner runner);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void detect();
    void expertSettings();

    AppContext& context_;
    std::string settingsPath_;
    HistoryStoreOpener openHistory_;
    ModalRunner runModal_ = execModal;
    QListWidget* modelList_;
    QPushButton* exitButton_;
    QPushButton* nextButton_;
    QPointer<MainWindow> mainWindow_;
};

}  // namespace qirvel
