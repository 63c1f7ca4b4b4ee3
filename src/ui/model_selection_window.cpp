// The model selection window: the first window, which leads to the main window.
#include "ui/model_selection_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "base/app_context.h"
#include "modem/model_detection.h"
#include "platform/qt/background_transport.h"
#include "platform/qt/qt_toolkit.h"
#include "ui/application_info.h"
#include "ui/main_window.h"
#include "ui/expert_settings_dialog.h"
#include "ui/form_style.h"
#include "ui/picture_button.h"
#include "ui/twips.h"

namespace qirvel {

namespace {

constexpr int kWidth = 4995;

struct Preparation {
    const char* model;
    void (MainWindow::*prepare)();
};

// Any other model name, the empty one too, leaves the main window as loaded.
constexpr Preparation kPreparations[] = {
    {"ZXDSL 531BII", &MainWindow::prepareFor531BII},
    {"ZXDSL 831AII", &MainWindow::prepareFor831AII},
    {"ZXDSL 831CII", &MainWindow::prepareFor831CII},
    {"ZXDSL 831", &MainWindow::prepareFor831},
};

void prepareFor(MainWindow& mainWindow, const std::string& model) {
    for (const Preparation& preparation : kPreparations)
        if (model == preparation.model) (mainWindow.*preparation.prepare)();
}

}  // namespace

ModelSelectionWindow::ModelSelectionWindow(AppContext& context, std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      settingsPath_(std::move(settingsPath)) {
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setupWindow(this, QStringLiteral("Выбор модема"), kWidth, 3900, Background::Grey);

    QGroupBox* frame = makeFrame(this, "Frame1", QStringLiteral("Выберите Ваш модем из списка"), false, 240, 120, 4455, 2535);
    devsel_ = new QListWidget(frame);
    devsel_->setObjectName(QStringLiteral("devsel"));
    for (const Preparation& preparation : kPreparations) devsel_->addItem(QString::fromUtf8(preparation.model));
    placeTwips(devsel_, 720, 360, 2895, 1035);

    auto* detectButton = new PictureButton("Command3", QStringLiteral(":/icons/house.svg"),
                                           QStringLiteral("затрудняюсь ответить\nузнайте самостоятельно"), frame);
    placeTwips(detectButton, 720, 1560, 2895, 705);
    connect(detectButton, &QPushButton::clicked, this, &ModelSelectionWindow::detect);

    auto* exitButton = new PictureButton("Command1", QStringLiteral(":/icons/door.svg"), QStringLiteral("Выход"), this);
    placeTwips(exitButton, 240, 2760, 1455, 615);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);

    auto* expertButton = new PictureButton("Command4", QStringLiteral(":/icons/gear.svg"), QString(), this);
    expertButton->setToolTip(QStringLiteral("Экспертные настройки"));
    placeTwips(expertButton, 2250, 2820, 495, 495);
    connect(expertButton, &QPushButton::clicked, this, &ModelSelectionWindow::expertSettings);

    auto* nextButton = new PictureButton("Command2", QStringLiteral(":/icons/double_arrow.svg"), QStringLiteral("Далее"), this);
    placeTwips(nextButton, 3240, 2760, 1455, 615);
    connect(nextButton, &QPushButton::clicked, this, &ModelSelectionWindow::next);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    placeTwips(line, 240, 3480, 4440, 30);

    QLabel* version = makeLabel(this, "Label1", titleAndVersion(), 2250, 3600);
    version->setAlignment(Qt::AlignCenter);

    const std::string& device = context_.state.device;
    if (device.empty())
        devsel_->setCurrentRow(0);
    else
        selectByText(device);
    centreOnScreen(this);
}

// A text that names no entry leaves nothing selected: keeping the earlier entry would open
// the main window prepared for a model that neither the modem nor the command line named.
void ModelSelectionWindow::selectByText(const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    for (int row = 0; row < devsel_->count(); ++row) {
        if (devsel_->item(row)->text() == wanted) {
            devsel_->setCurrentRow(row);
            return;
        }
    }
    devsel_->clearSelection();
    devsel_->setCurrentRow(-1);
}

// A second call (the command line may name several models) prepares the main window already
// open for the new model: two main windows would share the state and both save it at closing.
void ModelSelectionWindow::next() {
    const QList<QListWidgetItem*> selected = devsel_->selectedItems();
    const std::string& device = context_.state.device =
        selected.isEmpty() ? std::string() : selected.first()->text().toStdString();
    if (mainWindow_) {
        mainWindow_->resetModelControls();
        mainWindow_->setModelLabel(device);
    } else {
        mainWindow_ = new MainWindow(context_, settingsPath_);
        mainWindow_->setModalRunner(runModal_);
    }
    prepareFor(*mainWindow_, device);
    mainWindow_->show();
    close();
}

void ModelSelectionWindow::setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

// Detection forgets the remembered interface, so an 831AII found here always asks for it.
void ModelSelectionWindow::detect() {
    const auto hold = context_.guard.tryHold();
    if (!hold) return;
    const ModemOperation operation;
    const BoxOwner owner(this);
    AppState& state = context_.state;
    state.ifconfig = -1;
    state.device.clear();
    detectModel(context_);
    if (state.device.empty()) return;
    selectByText(state.device);
    next();
}

void ModelSelectionWindow::expertSettings() {
    ExpertSettingsDialog dialog(context_, this);
    runModal_(dialog);
}

}  // namespace qirvel
