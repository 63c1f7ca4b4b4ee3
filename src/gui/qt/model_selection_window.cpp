// SPDX-License-Identifier: GPL-3.0-or-later
// The model selection window: the first window, which leads to the main window.
#include "gui/qt/model_selection_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "base/app_context.h"
#include "forms/model_selection_form.h"
#include "modem/model_traits.h"
#include "modem/modem_choice.h"
#include "modem/modem_link.h"
#include "adapters/qt/qt_toolkit.h"
#include "gui/qt/accessibility.h"
#include "gui/qt/application_info.h"
#include "gui/qt/expert_settings_dialog.h"
#include "gui/qt/form_controls.h"
#include "gui/qt/form_style.h"
#include "gui/qt/guarded_operation.h"
#include "gui/qt/main_window.h"
#include "gui/qt/picture_button.h"

namespace qirvel {

namespace {

// A list box that always keeps one entry selected once it has one, as a classic list box does:
// a click on its blank part, or a Ctrl+click on the entry selected, would otherwise leave none.
// Selecting by program is unchanged.
class ModelList : public QListWidget {
public:
    explicit ModelList(QWidget* parent) : QListWidget(parent) {}

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override {
        const auto command = QListWidget::selectionCommand(index, event);
        if (!event) return command;
        if (!index.isValid()) return QItemSelectionModel::NoUpdate;
        if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::ClearAndSelect;
        return command;
    }
};

}  // namespace

ModelSelectionWindow::ModelSelectionWindow(AppContext& context, std::string settingsPath,
                                           HistoryStoreOpener openHistory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      settingsPath_(std::move(settingsPath)),
      openHistory_(std::move(openHistory)) {
    namespace form = forms::model_selection;
    // Not deleted on close: the command line goes on driving this window after Next has closed
    // it, and the first events run after a close would free it under its feet. Its owner
    // deletes it.
    setupWindow(this, form::form);

    QGroupBox* frame = makeFrame(this, form::modelFrame);
    modelList_ = new ModelList(frame);
    for (const std::string_view model : listedModels())
        modelList_->addItem(QString::fromUtf8(model.data(), static_cast<qsizetype>(model.size())));
    describe(modelList_, form::modelList);
    connect(modelList_, &QListWidget::itemDoubleClicked, this, &ModelSelectionWindow::next);

    auto* detectButton = makePictureButton(frame, form::detectButton);
    connect(detectButton, &QPushButton::clicked, this, &ModelSelectionWindow::detect);

    exitButton_ = makePictureButton(this, form::exitButton);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);

    auto* expertButton = makePictureButton(this, form::expertButton);
    connect(expertButton, &QPushButton::clicked, this, &ModelSelectionWindow::expertSettings);

    nextButton_ = makePictureButton(this, form::nextButton);
    connect(nextButton_, &QPushButton::clicked, this, &ModelSelectionWindow::next);

    makeLine(this, form::separator);

    QLabel* version = makeLabel(this, form::versionLabel);
    version->setText(shownTitleAndVersion());
    placeDescribed(version, form::versionLabel);

    const std::string& device = context_.state.model;
    if (device.empty()) modelList_->setCurrentRow(0);
    else selectByText(device);

    presentAsWindow(this);
    // Enter presses the focused button, and Next from anywhere else; Escape is Exit.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);
    linkControls(this, form::form);
    modelList_->setFocus();
    centreOnScreen(this);
}

// A plain window has no default button of its own: the keys that a dialog takes for its default
// and cancel buttons are taken here. Enter on a focused button has pressed it already.
void ModelSelectionWindow::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: nextButton_->click(); return;
            case Qt::Key_Escape: exitButton_->click(); return;
            default: break;
        }
    }
    QWidget::keyPressEvent(event);
}

// A text that names no entry changes nothing: a settings file naming another model opens the
// window with none selected, and a later unknown name keeps the choice made before.
bool ModelSelectionWindow::selectByText(const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    for (int row = 0; row < modelList_->count(); ++row) {
        if (modelList_->item(row)->text() == wanted) {
            modelList_->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

// A second call (the command line may name several models) prepares the main window already
// open for the new model: two main windows would share the state and both save it at closing.
// With no model chosen nothing opens: a main window prepared for no model offers nothing.
void ModelSelectionWindow::next() {
    const QList<QListWidgetItem*> selected = modelList_->selectedItems();
    if (selected.isEmpty()) {
        const BoxOwner owner(this);
        showNoModelChosen(context_.toolkit);
        return;
    }
    const std::string& device = context_.state.model = selected.first()->text().toStdString();
    // A main window that the user closed while the command line let events run is gone, or
    // about to be: the next model gets a new one.
    const bool reopening = mainWindow_ && mainWindow_->isVisible();
    if (reopening) {
        mainWindow_->resetModelControls();
        mainWindow_->setModelLabel(device);
    } else {
        mainWindow_ = new MainWindow(context_, settingsPath_, openHistory_);
        mainWindow_->setModalRunner(runModal_);
    }
    mainWindow_->prepareFor(traitsOf(device));
    // The preparation may let events run (after the interface dialog): a close that the user
    // gave the open main window meanwhile stands.
    if (mainWindow_ && (!reopening || mainWindow_->isVisible())) mainWindow_->show();
    close();
}

void ModelSelectionWindow::setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

// Detection forgets the remembered interface, so an 831AII found here always asks for it.
void ModelSelectionWindow::detect() {
    std::optional<std::string> model;
    runGuarded(context_.guard, this, {}, [&] {
        const ModemLink link(context_.state, context_.http);
        model = detectModelAfresh(context_.state, link, context_.toolkit, context_.tables.infoTable);
    });
    if (!model) return;
    if (!selectByText(*model)) {
        const BoxOwner owner(this);
        showUnlistedModel(context_.toolkit, *model);
        return;
    }
    next();
}

// Closing the dialog by its title bar stores nothing.
void ModelSelectionWindow::expertSettings() {
    ExpertSettingsDialog dialog(expertSettingsOf(context_.state), this);
    runModal_(dialog);
    if (dialog.result() == QDialog::Accepted) applyExpertSettings(context_.state, dialog.settings());
}

}  // namespace qirvel
