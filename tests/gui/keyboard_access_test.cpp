// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as a keyboard user and a screen reader meet it: where Tab goes, what each control
// is called, which keys press what, where the focus lands after an action, and colours that read.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_traits.h"
#include "modem/modem_choice.h"
#include "processes.h"
#include "gui/qt/diagnostics_window.h"
#include "gui/qt/expert_settings_dialog.h"
#include "gui/qt/interface_dialog.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"
#include "gui/qt/progress_window.h"

namespace qirvel {
namespace {

using testing::TempDir;
using testing::TestContext;
using Names = std::vector<std::string>;

// A control's name as a test reads it; the two interface options share theirs.
std::string nameOf(const QWidget* widget) {
    if (!widget) return "<none>";
    std::string name = widget->objectName().toStdString();
    if (widget->property("element").isValid()) name += "[" + std::to_string(widget->property("element").toInt()) + "]";
    return name;
}

void activate(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Where the focus goes from the given control on, one Tab at a time, for one round and back.
Names tabRound(QWidget* window, QWidget* first, std::size_t controls) {
    activate(window);
    first->setFocus(Qt::TabFocusReason);
    Names seen;
    for (std::size_t i = 0; i <= controls; ++i) {
        QWidget* focus = QApplication::focusWidget();
        seen.push_back(nameOf(focus));
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
    }
    return seen;
}

// The name a control of the description shows, and that of a password box's reveal switch.
std::string named(const forms::Control& control) {
    std::string name(control.designName);
    if (control.element >= 0) name += "[" + std::to_string(control.element) + "]";
    return name;
}
std::string revealOf(const forms::Control& box) { return named(box) + "Reveal"; }

Names round(Names names) {
    names.push_back(names.front());
    return names;
}

QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

std::string accessibleText(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* face = accessible(object);
    return face ? face->text(text).toStdString() : "<no interface>";
}

// What a screen reader says of a control: its name, its description when that tells two alike
// controls apart, and its tooltip for a control that shows only a picture.
// A password box's reveal switch is told by `reveal`.
struct Spoken {
    const forms::Control& control;
    const char* name;
    const char* description = nullptr;
    bool tooltip = false;
    bool reveal = false;
};

void expectSpoken(QWidget* window, const std::vector<Spoken>& controls) {
    for (const Spoken& spoken : controls) {
        const std::string shown = spoken.reveal ? revealOf(spoken.control) : named(spoken.control);
        SCOPED_TRACE(shown);
        QWidget* widget =
            spoken.reveal ? control<QWidget>(window, shown.c_str()) : control<QWidget>(window, spoken.control);
        if (!widget) continue;
        EXPECT_EQ(accessibleText(widget, QAccessible::Name), spoken.name);
        if (spoken.description) {
            EXPECT_EQ(accessibleText(widget, QAccessible::Description), spoken.description);
        }
        if (spoken.tooltip) {
            EXPECT_EQ(widget->toolTip().toStdString(), spoken.name);
        }
    }
}

void expectWindow(QWidget* window, QAccessible::Role role, const char* name) {
    QAccessibleInterface* face = accessible(window);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), role);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), name);
}

class KeyboardAccessTest : public ::testing::Test {
protected:
    ~KeyboardAccessTest() override { deleteProgramWindows(); }

    // Everything reachable: the model with Wi-Fi, router mode so the login boxes take text.
    MainWindow* fullMainWindow() {
        t.state.model = "ZXDSL 531BII";
        t.state.mode = ConnectionMode::Router;
        auto* form = new MainWindow(t.context, temp.file("qirvel.txt"));
        form->prepareFor(traitsOf("ZXDSL 531BII"));
        form->setModalRunner([this](QDialog& dialog) { dialogs.push_back(dialog.objectName().toStdString()); });
        return form;
    }
    ModelSelectionWindow* selectionWindow() {
        auto* selection = new ModelSelectionWindow(t.context, temp.file("qirvel.txt"));
        selection->setModalRunner([this](QDialog& dialog) { dialogs.push_back(dialog.objectName().toStdString()); });
        return selection;
    }
    static MainWindow* openedMainWindow() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<MainWindow*>(window)) return main;
        return nullptr;
    }

    TestContext t;
    TempDir temp;
    std::vector<std::string> dialogs;
};

// ---- the focus order: the screen's columns left to right, each from top to bottom --------------

TEST_F(KeyboardAccessTest, MainWindowTabOrderFollowsTheScreen) {
    MainWindow* form = fullMainWindow();
    namespace f = forms::main_window;
    const Names order{named(f::infoArea),
                      named(f::modeList),
                      named(f::loginBox),
                      named(f::passwordBox),
                      revealOf(f::passwordBox),
                      named(f::iptvCheck),
                      named(f::configureButton),
                      named(f::wifiKeyBox),
                      named(f::wifiSaveButton),
                      named(f::lineParametersButton),
                      named(f::connectionsButton),
                      named(f::reloginButton),
                      named(f::wirelessClientsButton),
                      named(f::speedToggle),
                      named(f::logo),
                      named(f::historyButton),
                      named(f::rebootButton)};
    EXPECT_EQ(tabRound(form, control<QWidget>(form, forms::main_window::infoArea), order.size()), round(order));
}

TEST_F(KeyboardAccessTest, SelectionWindowTabOrderFollowsTheScreen) {
    ModelSelectionWindow* selection = selectionWindow();
    namespace f = forms::model_selection;
    const Names order{named(f::modelList), named(f::detectButton), named(f::exitButton), named(f::expertButton),
                      named(f::nextButton)};
    EXPECT_EQ(tabRound(selection, control<QWidget>(selection, forms::model_selection::modelList), order.size()),
              round(order));
}

TEST_F(KeyboardAccessTest, ExpertSettingsTabOrderFollowsTheScreen) {
    ExpertSettingsDialog dialog(expertSettingsOf(t.state), nullptr);
    namespace f = forms::expert_settings;
    const Names order{named(f::userBox), named(f::passwordBox), revealOf(f::passwordBox), named(f::hostBox),
                      named(f::closeButton)};
    EXPECT_EQ(tabRound(&dialog, control<QWidget>(&dialog, forms::expert_settings::userBox), order.size()),
              round(order));
}

TEST_F(KeyboardAccessTest, InterfaceDialogTabOrderFollowsTheScreen) {
    InterfaceDialog dialog(ModemPort::Usb, nullptr);
    namespace f = forms::interface_dialog;
    QWidget* usb = control<QWidget>(&dialog, f::usbOption);
    ASSERT_NE(usb, nullptr);
    // The options are one group: Tab enters it at the one chosen, arrows move within it.
    const Names order{named(f::usbOption), named(f::proceedButton)};
    EXPECT_EQ(tabRound(&dialog, usb, order.size()), round(order));
}

TEST_F(KeyboardAccessTest, DiagnosticsTabOrderFollowsTheScreen) {
    DiagnosticsWindow diagnostics(t.context, nullptr);
    // The disabled "частями" box takes no focus.
    namespace f = forms::diagnostics;
    const Names order{named(f::ipConfigButton),   named(f::smtpButton),       named(f::popButton),
                      named(f::pingButton),       named(f::traceRouteButton), named(f::connectionsFolderButton),
                      named(f::externalStartBox), named(f::externalEndBox),   named(f::localStartBox),
                      named(f::localEndBox),      named(f::hostBox),          named(f::protocolList),
                      named(f::saveButton),       named(f::closeButton)};
    EXPECT_EQ(tabRound(&diagnostics, control<QWidget>(&diagnostics, forms::diagnostics::ipConfigButton), order.size()),
              round(order));
}

// ---- what a screen reader says ----------------------------------------------------------------

TEST_F(KeyboardAccessTest, MainWindowControlsAreNamed) {
    MainWindow* form = fullMainWindow();
    expectWindow(form, QAccessible::Window, "QIRVEL");
    namespace f = forms::main_window;
    expectSpoken(form, {{f::infoArea, "Информация"},
                        {f::loginBox, "Логин"},
                        {f::passwordBox, "Пароль"},
                        {f::passwordBox, "Показать пароль", nullptr, true, true},
                        {f::wifiKeyBox, "Пароль Wi-Fi"},
                        {f::configureButton, "Сохранить", "Настроить модем"},
                        {f::wifiSaveButton, "Сохранить", "Сохранить пароль Wi-Fi"},
                        {f::logo, "Диагностика проблем", nullptr, true},
                        {f::lineParametersButton, "Параметры Линии"}});
    EXPECT_EQ(accessible(control<QWidget>(form, forms::main_window::logo))->role(), QAccessible::Button);
    EXPECT_EQ(accessible(control<QWidget>(form, forms::main_window::infoArea))->role(), QAccessible::EditableText);
}

TEST_F(KeyboardAccessTest, SelectionWindowControlsAreNamed) {
    ModelSelectionWindow* selection = selectionWindow();
    expectWindow(selection, QAccessible::Window, "Выбор модема");
    namespace f = forms::model_selection;
    expectSpoken(selection, {{f::modelList, "Модель модема"},
                             {f::expertButton, "Экспертные настройки", nullptr, true},
                             {f::exitButton, "Выход"},
                             {f::nextButton, "Далее"}});
    EXPECT_EQ(accessible(control<QWidget>(selection, forms::model_selection::modelList))->role(), QAccessible::List);
}

TEST_F(KeyboardAccessTest, ExpertSettingsFieldsAreNamedByTheirLabels) {
    ExpertSettingsDialog dialog(expertSettingsOf(t.state), nullptr);
    expectWindow(&dialog, QAccessible::Dialog, "Экспертные настройки");
    namespace f = forms::expert_settings;
    expectSpoken(&dialog, {{f::userBox, "Админ. Логин"},
                           {f::passwordBox, "Админ. Пароль"},
                           {f::passwordBox, "Показать пароль", nullptr, true, true},
                           {f::hostBox, "Хост"},
                           {f::closeButton, "Закрыть"}});
}

TEST_F(KeyboardAccessTest, InterfaceDialogIsNamed) {
    InterfaceDialog dialog(ModemPort::Usb, nullptr);
    expectWindow(&dialog, QAccessible::Dialog, "Выбор интерфейса");
    std::vector<std::string> options;
    for (QRadioButton* option : dialog.findChildren<QRadioButton*>())
        options.push_back(accessibleText(option, QAccessible::Name));
    EXPECT_EQ(options, (std::vector<std::string>{"USB", "Ethernet"}));
}

TEST_F(KeyboardAccessTest, DiagnosticsFieldsAreNamed) {
    DiagnosticsWindow diagnostics(t.context, nullptr);
    expectWindow(&diagnostics, QAccessible::Dialog, "Диагностика проблем");
    namespace f = forms::diagnostics;
    expectSpoken(&diagnostics, {{f::externalStartBox, "Внешний порт, начальный"},
                                {f::externalEndBox, "Внешний порт, конечный"},
                                {f::localStartBox, "Локальный порт, начальный"},
                                {f::localEndBox, "Локальный порт, конечный"},
                                {f::hostBox, "IP Хоста"},
                                {f::connectionsFolderButton, "Сетевые подключения", nullptr, true},
                                {f::saveButton, "Сохранить", "Сохранить правило Port-Forward"}});
    // On this desktop a list box is heard by its value and found through a label; the name is
    // what desktops that ask for one get.
    EXPECT_EQ(control<QWidget>(&diagnostics, forms::diagnostics::protocolList)->accessibleName().toStdString(),
              "Протокол");
}

TEST_F(KeyboardAccessTest, ProgressWindowIsAWindowNamedByItsText) {
    MainWindow* form = fullMainWindow();
    ProgressWindowHost host(form);
    host.open(true);
    auto* progress = form->findChild<ProgressWindow*>();
    ASSERT_NE(progress, nullptr);
    expectWindow(progress, QAccessible::Window, "Подождите, идет настройка оборудования ...");
    host.close();
}

// ---- the model list keeps its choice; Enter, a double click and Escape -------------------------

TEST_F(KeyboardAccessTest, ClicksOnTheModelListNeverLeaveItWithoutAChoice) {
    ModelSelectionWindow* selection = selectionWindow();
    activate(selection);
    auto* list = control<QListWidget>(selection, forms::model_selection::modelList);
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(), "ZXDSL 831AII");

    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    const QPoint blank(last.center().x(), (last.bottom() + list->viewport()->height()) / 2);
    ASSERT_GT(blank.y(), last.bottom()) << "the list has no blank part below its entries";
    ASSERT_FALSE(list->indexAt(blank).isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, blank);
    ASSERT_EQ(list->selectedItems().size(), 1) << "a click on the blank part cleared the choice";
    EXPECT_EQ(list->selectedItems().first()->text(), "ZXDSL 831AII");

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    ASSERT_EQ(list->selectedItems().size(), 1) << "a Ctrl+click cleared the choice";
    EXPECT_EQ(list->selectedItems().first()->text(), "ZXDSL 831AII");

    control<QPushButton>(selection, forms::model_selection::nextButton)->click();
    EXPECT_EQ(t.state.model, "ZXDSL 831AII");
}

TEST_F(KeyboardAccessTest, DoubleClickOnAModelIsNext) {
    ModelSelectionWindow* selection = selectionWindow();
    activate(selection);
    auto* list = control<QListWidget>(selection, forms::model_selection::modelList);
    const QPoint entry = list->visualItemRect(list->item(3)).center();
    // A real double click starts with a press, as the list expects.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_EQ(openedMainWindow(), nullptr) << "a single click went on";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_EQ(t.state.model, "ZXDSL 831");
    ASSERT_NE(openedMainWindow(), nullptr);
    EXPECT_FALSE(selection->isVisible());
}

TEST_F(KeyboardAccessTest, EnterIsNextUnlessAnotherButtonHasTheFocus) {
    ModelSelectionWindow* selection = selectionWindow();
    EXPECT_TRUE(control<QPushButton>(selection, forms::model_selection::nextButton)->isDefault());
    activate(selection);
    auto* list = control<QListWidget>(selection, forms::model_selection::modelList);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(t.state.model, "ZXDSL 831AII");
    EXPECT_NE(openedMainWindow(), nullptr);
    EXPECT_FALSE(selection->isVisible());
}

TEST_F(KeyboardAccessTest, EnterOnTheGearOpensTheExpertSettings) {
    ModelSelectionWindow* selection = selectionWindow();
    activate(selection);
    auto* gear = control<QPushButton>(selection, forms::model_selection::expertButton);
    gear->setFocus();
    QTest::keyClick(gear, Qt::Key_Return);
    EXPECT_EQ(dialogs, std::vector<std::string>{std::string(forms::expert_settings::form.designName)});
    EXPECT_EQ(openedMainWindow(), nullptr);
    EXPECT_TRUE(selection->isVisible());
}

TEST_F(KeyboardAccessTest, EscapeIsExit) {
    ModelSelectionWindow* selection = selectionWindow();
    activate(selection);
    QTest::keyClick(control<QListWidget>(selection, forms::model_selection::modelList), Qt::Key_Escape);
    EXPECT_FALSE(selection->isVisible());
    EXPECT_EQ(openedMainWindow(), nullptr);
    EXPECT_FALSE(temp.exists("qirvel.txt"));
}

// ---- keys on the picture controls ---------------------------------------------------------------

TEST_F(KeyboardAccessTest, LogoOpensTheDiagnosticsByKeyboard) {
    MainWindow* form = fullMainWindow();
    activate(form);
    auto* logo = control<QWidget>(form, forms::main_window::logo);
    EXPECT_EQ(logo->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    logo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(logo, Qt::Key_Space);
    QTest::keyClick(logo, Qt::Key_Return);
    QTest::keyClick(logo, Qt::Key_Enter, Qt::KeypadModifier);
    const std::string diagnostics(forms::diagnostics::form.designName);
    EXPECT_EQ(dialogs, (std::vector<std::string>{diagnostics, diagnostics, diagnostics}));
    EXPECT_EQ(QApplication::focusWidget(), logo);
}

TEST_F(KeyboardAccessTest, EyeTogglesThePasswordByKeyboard) {
    MainWindow* form = fullMainWindow();
    activate(form);
    auto* box = control<QLineEdit>(form, forms::main_window::passwordBox);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Tab);
    QWidget* eye = QApplication::focusWidget();
    ASSERT_EQ(nameOf(eye), "fppppasswdReveal");
    QTest::keyClick(eye, Qt::Key_Space);
    EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
    QTest::keyClick(eye, Qt::Key_Space);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    // The button stands inside the box, clear of its text.
    EXPECT_TRUE(box->rect().contains(eye->geometry()));
    EXPECT_GE(box->textMargins().right(), eye->width());
}

// ---- after an action the focus is where the user left it ---------------------------------------

class FocusAfterAction : public KeyboardAccessTest, public ::testing::WithParamInterface<const forms::Control*> {};

// The modem of these tests never answers, so each action runs its failure path: boxes included.
TEST_P(FocusAfterAction, ReturnsToTheButtonThatStartedIt) {
    t.state.pppLogin = "ppp1234567@kvt";
    t.state.wifiKey = "wifikey123";
    MainWindow* form = fullMainWindow();
    activate(form);
    auto* button = control<QPushButton>(form, *GetParam());
    button->setFocus(Qt::TabFocusReason);
    const std::size_t requests = t.http.calls.size();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_GT(t.http.calls.size(), requests) << "the action did not run";
    EXPECT_FALSE(form->busy());
    EXPECT_EQ(nameOf(QApplication::focusWidget()), named(*GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Actions, FocusAfterAction,
                         ::testing::Values(&forms::main_window::lineParametersButton,
                                           &forms::main_window::connectionsButton, &forms::main_window::reloginButton,
                                           &forms::main_window::wirelessClientsButton, &forms::main_window::speedToggle,
                                           &forms::main_window::rebootButton, &forms::main_window::configureButton,
                                           &forms::main_window::wifiSaveButton),
                         [](const ::testing::TestParamInfo<const forms::Control*>& info) {
                             return std::string(info.param->designName);
                         });

// A focus the user moved while the action ran stays where it was put.
TEST_F(KeyboardAccessTest, FocusMovedDuringAnActionStaysThere) {
    MainWindow* form = fullMainWindow();
    activate(form);
    auto* button = control<QPushButton>(form, forms::main_window::lineParametersButton);
    auto* login = control<QLineEdit>(form, forms::main_window::loginBox);
    t.toolkit.onProcessEvents = [login] { login->setFocus(Qt::MouseFocusReason); };
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), login);
}

// ---- colours that read on the window grey ------------------------------------------------------

double luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a) + 0.05;
    const double second = luminance(b) + 0.05;
    return std::max(first, second) / std::min(first, second);
}

TEST_F(KeyboardAccessTest, ColouredLabelsReadOnTheWindowGrey) {
    MainWindow* form = fullMainWindow();
    const QColor grey = form->palette().color(QPalette::Window);
    EXPECT_EQ(grey, QColor(0xF1, 0xF1, 0xF1));
    struct Coloured {
        const forms::Control& label;
        QColor colour;
    };
    for (const Coloured& c : {Coloured{forms::main_window::modelLabel, QColor(0x00, 0x70, 0x00)},
                              Coloured{forms::main_window::wifiWarning, QColor(0xC0, 0x00, 0x00)},
                              Coloured{forms::main_window::rebootNotice, QColor(0x00, 0x80, 0x00)}}) {
        SCOPED_TRACE(c.label.designName);
        auto* label = control<QLabel>(form, c.label);
        const QColor shown = label->palette().color(QPalette::Active, QPalette::WindowText);
        EXPECT_EQ(shown, c.colour);
        EXPECT_GE(contrast(shown, grey), 4.5);
    }
}

// On a model without Wi-Fi the warning is part of a disabled frame and looks it.
TEST_F(KeyboardAccessTest, WifiWarningGreysOutWithItsFrame) {
    t.state.model = "ZXDSL 831";
    auto* form = new MainWindow(t.context, temp.file("qirvel.txt"));
    form->prepareFor(traitsOf("ZXDSL 831"));
    auto* warning = control<QLabel>(form, forms::main_window::wifiWarning);
    auto* hint = control<QLabel>(form, forms::main_window::wifiLengthLabel);
    ASSERT_FALSE(warning->isEnabled());
    EXPECT_EQ(warning->palette().color(QPalette::Disabled, QPalette::WindowText),
              hint->palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_NE(warning->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0xC0, 0x00, 0x00));
}

}  // namespace
}  // namespace qirvel
