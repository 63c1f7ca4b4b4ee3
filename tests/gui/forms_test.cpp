// SPDX-License-Identifier: GPL-3.0-or-later
// The described windows as built, against their descriptions; the main, model selection, interface and
// expert settings windows, driven through their controls.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_traits.h"
#include "modem/modem_choice.h"
#include "modem/page_reader.h"
#include "modem/report_text.h"
#include "processes.h"
#include "gui/qt/diagnostics_window.h"
#include "gui/qt/expert_settings_dialog.h"
#include "gui/qt/interface_dialog.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"
#include "gui/qt/progress_window.h"
#include "gui/qt/twips.h"

namespace qirvel {
namespace {

using testing::TempDir;
using testing::TestContext;

QRadioButton* option(const QDialog& dialog, int element) {
    const forms::Control& described =
        element == 0 ? forms::interface_dialog::usbOption : forms::interface_dialog::ethernetOption;
    return control<QRadioButton>(&dialog, described);
}

std::string selectedModel(const ModelSelectionWindow& selection) {
    const auto items = control<QListWidget>(&selection, forms::model_selection::modelList)->selectedItems();
    return items.isEmpty() ? std::string() : items.first()->text().toStdString();
}

MainWindow* openedMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MainWindow*>(window)) return main;
    return nullptr;
}

// ---- every window as its description has it ------------------------------------------------

struct DescribedWindow {
    const char* name;
    const forms::Form& form;
    std::function<std::unique_ptr<QWidget>(TestContext&, const std::string& settingsPath)> open;
    // Labels whose caption the window replaces as it opens.
    std::vector<const forms::Control*> filledIn = {};
};

const DescribedWindow kDescribedWindows[] = {
    {"main",
     forms::main_window::form,
     [](TestContext& t, const std::string& path) {
         t.state.model = "ZXDSL 831";
         // The router, whose login boxes the mode leaves enabled as the description starts them.
         t.state.mode = ConnectionMode::Router;
         return std::unique_ptr<QWidget>(new MainWindow(t.context, path));
     },
     {&forms::main_window::modelLabel}},
    {"selection", forms::model_selection::form,
     [](TestContext& t, const std::string& path) {
         return std::unique_ptr<QWidget>(new ModelSelectionWindow(t.context, path));
     }},
    {"progress", forms::progress::form,
     [](TestContext&, const std::string&) { return std::unique_ptr<QWidget>(new ProgressWindow(nullptr)); }},
    {"diagnostics", forms::diagnostics::form,
     [](TestContext& t, const std::string&) {
         return std::unique_ptr<QWidget>(new DiagnosticsWindow(t.context, nullptr));
     }},
    {"interface", forms::interface_dialog::form,
     [](TestContext&, const std::string&) {
         return std::unique_ptr<QWidget>(new InterfaceDialog(ModemPort::Usb, nullptr));
     }},
    {"expert", forms::expert_settings::form,
     [](TestContext& t, const std::string&) {
         return std::unique_ptr<QWidget>(new ExpertSettingsDialog(expertSettingsOf(t.state), nullptr));
     }},
};

// Failures name the window, not the bytes of its case.
void PrintTo(const DescribedWindow& window, std::ostream* out) { *out << window.name; }

class WindowDescriptionTest : public ::testing::TestWithParam<DescribedWindow> {
protected:
    ~WindowDescriptionTest() override { deleteProgramWindows(); }
    std::unique_ptr<QWidget> open() { return GetParam().open(t, temp.file("qirvel.txt")); }

    TestContext t;
    TempDir temp;
};

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowDescriptionTest, ::testing::ValuesIn(kDescribedWindows),
                         [](const ::testing::TestParamInfo<DescribedWindow>& info) { return info.param.name; });

QString textOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title();
    if (auto* box = qobject_cast<const QLineEdit*>(widget)) return box->text();
    if (auto* area = qobject_cast<const QPlainTextEdit*>(widget)) return area->toPlainText();
    return {};
}

// The next control after `from` in the window's focus chain that has a place in the Tab order:
// what a password box's reveal switch and the frames between them are passed over for.
const forms::Control* nextInTabOrder(const QWidget* window, const forms::Form& form, QWidget* from) {
    for (QWidget* next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain())
        for (const forms::Control* control : form.controls)
            if (control->tabIndex >= 0 && controlOf(window, *control) == next) return control;
    return nullptr;
}

TEST_P(WindowDescriptionTest, EveryControlStandsAsDescribed) {
    const forms::Form& form = GetParam().form;
    const auto window = open();
    EXPECT_EQ(window->objectName(), designText(form.designName));
    EXPECT_EQ(window->windowTitle(), designText(form.title));
    EXPECT_EQ(window->size(), twipsSize(form.width, form.height));

    std::vector<const forms::Control*> tabOrder;
    for (const forms::Control* described : form.controls) {
        const forms::Control& c = *described;
        SCOPED_TRACE(std::string(c.designName) + (c.element >= 0 ? "[" + std::to_string(c.element) + "]" : ""));
        QWidget* widget = controlOf(window.get(), c);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), designText(c.designName));
        QWidget* parent = c.frame.empty() ? window.get() : controlOf(window.get(), *forms::findControl(form, c.frame));
        EXPECT_EQ(widget->parentWidget(), parent);

        const QRect twips = twipsRect(widget);
        if (c.rect.width > 0) {
            EXPECT_EQ(twips, QRect(c.rect.left, c.rect.top, c.rect.width, c.rect.height));
        } else {
            // Sized to its text: from its left edge, or to both sides of its centre line.
            EXPECT_EQ(twips.top(), c.rect.top);
            if (c.centreX > 0) {
                EXPECT_EQ(twips.left() + twips.width() / 2, c.centreX);
            } else {
                EXPECT_EQ(twips.left(), c.rect.left);
            }
        }

        const bool filledIn =
            std::find(GetParam().filledIn.begin(), GetParam().filledIn.end(), described) != GetParam().filledIn.end();
        if (!c.caption.empty() && !filledIn) {
            EXPECT_EQ(textOf(widget), designText(c.caption));
        }
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            QStringList items;
            for (const std::string_view item : c.items) items << designText(item);
            QStringList shown;
            for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
            EXPECT_EQ(shown, items);
        }
        if (auto* box = qobject_cast<QLineEdit*>(widget); box && c.maxLength > 0) {
            EXPECT_EQ(textTaken(box, QString(c.maxLength + 1, QLatin1Char('7'))),
                      QString(c.maxLength, QLatin1Char('7')));
        }
        if (!c.tooltip.empty()) {
            EXPECT_EQ(widget->toolTip(), designText(c.tooltip));
        }
        if (!c.accessibleName.empty()) {
            EXPECT_EQ(widget->accessibleName(), designText(c.accessibleName));
        }
        if (!c.accessibleDescription.empty()) {
            EXPECT_EQ(widget->accessibleDescription(), designText(c.accessibleDescription));
        }
        if (!c.label.empty()) {
            auto* label = controlOf<QLabel>(window.get(), *forms::findControl(form, c.label));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->buddy(), widget);
        }
        if (c.colour) {
            EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::WindowText),
                      QColor(c.colour->red, c.colour->green, c.colour->blue));
        }
        EXPECT_EQ(widget->layoutDirection() == Qt::RightToLeft, c.captionLeft);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->isDefault(), c.isDefault);
        }
        EXPECT_EQ(widget->isHidden(), !c.visible);
        EXPECT_EQ(widget->testAttribute(Qt::WA_ForceDisabled), !c.enabled);
        if (c.tabIndex >= 0) {
            tabOrder.push_back(described);
        } else {
            EXPECT_FALSE(widget->focusPolicy() & Qt::TabFocus) << "Tab stops at a control the description passes by";
        }
    }

    std::sort(tabOrder.begin(), tabOrder.end(), [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i) {
        SCOPED_TRACE(tabOrder[i]->designName);
        EXPECT_EQ(tabOrder[i]->tabIndex, static_cast<int>(i));
        EXPECT_EQ(nextInTabOrder(window.get(), form, controlOf(window.get(), *tabOrder[i])), tabOrder[i + 1]);
    }

    for (const forms::Timer* timer : form.timers) {
        SCOPED_TRACE(timer->designName);
        auto* made = control<QTimer>(window.get(), *timer);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->interval(), timer->intervalMs);
        EXPECT_FALSE(made->isActive());
    }
}

class FormsTest : public ::testing::Test {
protected:
    FormsTest() {
        t.profile.dnsServer = "203.0.113.53";
        t.profile.homeSite = "home.example";
    }
    ~FormsTest() override { deleteProgramWindows(); }

    MainWindow* mainWindow() { return new MainWindow(t.context, temp.file("qirvel.txt")); }
    ModelSelectionWindow* selectionWindow() {
        auto* selection = new ModelSelectionWindow(t.context, temp.file("qirvel.txt"));
        selection->setModalRunner([this](QDialog& dialog) { dialogs.push_back(dialog.objectName().toStdString()); });
        selection->show();
        return selection;
    }

    CommandLineNote notes() {
        return [this](const std::string& note) { notesSaid.push_back(note); };
    }

    TestContext t;
    TempDir temp;
    std::vector<std::string> dialogs;  // shown modal, by name
    std::vector<std::string> notesSaid;  // by the command line
};

TEST_F(FormsTest, MainWindowStartsAsDesigned) {
    t.state.pppLogin = "ppp0000001@kvt";
    t.state.pppPassword = "secret";
    t.state.wifiKey = "wifikey1";
    t.state.model = "ZXDSL 831";
    MainWindow* form = mainWindow();

    EXPECT_EQ(form->windowTitle(), "QIRVEL");
    EXPECT_EQ(form->size(), QSize(532, 498));
    EXPECT_FALSE(control<QGroupBox>(form, forms::main_window::wifiFrame)->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(form, forms::main_window::wifiKeyBox)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(form, forms::main_window::wirelessClientsButton)->isHidden());
    auto* check1 = control<QPushButton>(form, forms::main_window::speedToggle);
    EXPECT_TRUE(check1->isHidden());
    EXPECT_TRUE(check1->isCheckable());
    auto* setTV = control<QCheckBox>(form, forms::main_window::iptvCheck);
    EXPECT_FALSE(setTV->isHidden());
    EXPECT_TRUE(setTV->isEnabled());
    EXPECT_FALSE(setTV->isChecked());
    EXPECT_EQ(setTV->text(), "Настроить ЛОРВА-ТВ");
    EXPECT_TRUE(control<QLabel>(form, forms::main_window::rebootNotice)->isHidden());
    EXPECT_TRUE(control<QWidget>(form, forms::main_window::noticeArrow)->isHidden());
    EXPECT_EQ(topTwips(control<QWidget>(form, forms::main_window::noticeArrow)), 6240);
    EXPECT_FALSE(control<QTimer>(form, forms::main_window::arrowTimer)->isActive());
    EXPECT_FALSE(control<QTimer>(form, forms::main_window::trafficTimer)->isActive());
    EXPECT_EQ(control<QLabel>(form, forms::main_window::modelLabel)->text(), "ZXDSL 831");

    EXPECT_EQ(control<QComboBox>(form, forms::main_window::modeList)->currentIndex(), 0);
    auto* login = control<QLineEdit>(form, forms::main_window::loginBox);
    EXPECT_EQ(login->text(), "ppp0000001@kvt");
    EXPECT_FALSE(login->isEnabled());
    EXPECT_EQ(login->toolTip(), "pppXXXXXXX@kvt");
    auto* password = control<QLineEdit>(form, forms::main_window::passwordBox);
    EXPECT_EQ(password->text(), "secret");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    auto* wifi = control<QLineEdit>(form, forms::main_window::wifiKeyBox);
    EXPECT_EQ(wifi->text(), "wifikey1");
    // At most 63 characters, counted as characters: a 64th is not taken, wide ones count once.
    QString emoji;
    for (int i = 0; i < 63; ++i) emoji += QString::fromUcs4(U"\U0001F600", 1);
    EXPECT_EQ(textTaken(wifi, emoji), emoji);
    EXPECT_EQ(textTaken(wifi, QString(63, QChar(0x0439))), QString(63, QChar(0x0439)));
    EXPECT_EQ(textTaken(wifi, QString(64, QLatin1Char('x'))), QString(63, QLatin1Char('x')));
}

// A paste that does not fit is cut to what fits, at the end of the pasted text; what the box
// held stays, wherever the cursor stood.
TEST_F(FormsTest, WifiKeyPasteIsCutToSixtyThreeCharacters) {
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    struct Case {
        const char* name;
        QString before;
        int cursor;
        QString pasted;
        QString after;
    };
    const Case cases[] = {
        {"70 into empty", "", 0, QString(70, QLatin1Char('a')), QString(63, QLatin1Char('a'))},
        {"63 into empty", "", 0, QString(63, QLatin1Char('a')), QString(63, QLatin1Char('a'))},
        {"10 onto 60", QString(60, QLatin1Char('k')), 60, QStringLiteral("0123456789"),
         QString(60, QLatin1Char('k')) + QStringLiteral("012")},
        {"into the middle", QStringLiteral("head") + QString(52, QLatin1Char('k')) + QStringLiteral("tail"), 4,
         QStringLiteral("XYZWV"), QStringLiteral("headXYZ") + QString(52, QLatin1Char('k')) + QStringLiteral("tail")},
        {"wide characters", QString(), 0, smile.repeated(64), smile.repeated(63)},
        {"full box", QString(63, QLatin1Char('k')), 63, QStringLiteral("x"), QString(63, QLatin1Char('k'))},
        {"line breaks", QString(), 0, QStringLiteral("key\r\nvalue\n"), QStringLiteral("keyvalue")},
    };
    std::unique_ptr<MainWindow> form(mainWindow());
    form->prepareFor(traitsOf("ZXDSL 531BII"));
    auto* wifi = control<QLineEdit>(form.get(), forms::main_window::wifiKeyBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wifi->setText(c.before);
        wifi->setCursorPosition(c.cursor);
        QGuiApplication::clipboard()->setText(c.pasted);
        wifi->paste();
        EXPECT_EQ(wifi->text(), c.after);
    }
}

TEST_F(FormsTest, WelcomeTextCarriesProviderValuesWithCrLfLines) {
    MainWindow* form = mainWindow();
    const std::string text = form->infoText();
    EXPECT_EQ(text.rfind("Вас привествует мастер настройки оборудования ZTE.", 0), 0u);
    EXPECT_NE(text.find("\r\n\r\nIP Адрес: 192.168.1.2\r\nМаска: 255.255.255.0\r\nШлюз: 192.168.1.1\r\n"
                        "DNS Сервер: 203.0.113.53\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("соединение \"ЛОРВА-ZTE\".\r\n"), std::string::npos);
    EXPECT_NE(text.find("Стандартный guest@kvt дает вохможность только к сайту home.example\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("паролем).  При этом используется режим WPA-PSK и шифрование TKIP\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "TKIP\r\n");

    auto* a1 = control<QPlainTextEdit>(form, forms::main_window::infoArea);
    EXPECT_TRUE(a1->isReadOnly());
    EXPECT_TRUE(a1->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(a1->toPlainText().contains(QLatin1Char('\r')));
}

TEST_F(FormsTest, InformationAreaKeepsTheCoresTextExactly) {
    MainWindow* form = mainWindow();
    form->setInfoText("Опрос модема...\r\nline\tcell");
    EXPECT_EQ(form->infoText(), "Опрос модема...\r\nline\tcell");
    EXPECT_EQ(control<QPlainTextEdit>(form, forms::main_window::infoArea)->toPlainText(),
              "Опрос модема...\nline\tcell");
}

TEST_F(FormsTest, ModeSelectsWhichBoxesTakeALogin) {
    struct Case {
        ConnectionMode rememberedMode;
        int selected;
        bool boxesEnabled;
    };
    const Case cases[] = {{ConnectionMode::Bridge, 0, false}, {ConnectionMode::Router, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        t.state.mode = c.rememberedMode;
        std::unique_ptr<MainWindow> form(mainWindow());
        auto* mode = control<QComboBox>(form.get(), forms::main_window::modeList);
        EXPECT_EQ(mode->currentIndex(), c.selected);
        EXPECT_EQ(control<QLineEdit>(form.get(), forms::main_window::loginBox)->isEnabled(), c.boxesEnabled);
        EXPECT_EQ(control<QLineEdit>(form.get(), forms::main_window::passwordBox)->isEnabled(), c.boxesEnabled);
    }

    MainWindow* form = mainWindow();
    auto* mode = control<QComboBox>(form, forms::main_window::modeList);
    auto* login = control<QLineEdit>(form, forms::main_window::loginBox);
    mode->setCurrentIndex(1);
    EXPECT_TRUE(login->isEnabled());
    mode->setCurrentIndex(0);
    EXPECT_FALSE(login->isEnabled());
    mode->setCurrentIndex(1);
    EXPECT_TRUE(control<QLineEdit>(form, forms::main_window::passwordBox)->isEnabled());
}

TEST_F(FormsTest, NextPreparesTheMainWindowForTheModel) {
    struct Case {
        std::string model;
        std::string label;
        bool wifiFrame;
        bool wirelessButtons;
        bool tvShown;
        bool tvEnabled;
        QString tvCaption;
    };
    const QString tv = QStringLiteral("Настроить ЛОРВА-ТВ");
    const Case cases[] = {
        {"ZXDSL 531BII", "ZXDSL 531BII", true, true, true, true, tv},
        {"ZXDSL 831AII", "ZXDSL 831AII", false, false, false, true, tv},
        {"ZXDSL 831CII", "ZXDSL 831CII", false, false, true, false, QStringLiteral("ЛОРВА-ТВ настроено на LAN-1")},
        {"ZXDSL 831", "ZXDSL 831", false, false, true, true, tv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        t.state.model = c.model;
        t.state.rememberedPort = ModemPort::Ethernet;
        ModelSelectionWindow* selection = selectionWindow();
        selection->next();

        EXPECT_FALSE(selection->isVisible());
        std::unique_ptr<MainWindow> form(openedMainWindow());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(t.state.model, c.label);
        EXPECT_EQ(control<QLabel>(form.get(), forms::main_window::modelLabel)->text().toStdString(), c.label);
        EXPECT_EQ(control<QGroupBox>(form.get(), forms::main_window::wifiFrame)->isEnabled(), c.wifiFrame);
        EXPECT_EQ(!control<QPushButton>(form.get(), forms::main_window::wirelessClientsButton)->isHidden(),
                  c.wirelessButtons);
        EXPECT_EQ(!control<QPushButton>(form.get(), forms::main_window::speedToggle)->isHidden(), c.wirelessButtons);
        auto* setTV = control<QCheckBox>(form.get(), forms::main_window::iptvCheck);
        EXPECT_EQ(!setTV->isHidden(), c.tvShown);
        EXPECT_EQ(setTV->isEnabled(), c.tvEnabled);
        EXPECT_EQ(setTV->text(), c.tvCaption);
        EXPECT_TRUE(dialogs.empty());
        delete selection;
    }
}

// A settings file may name a model the list does not hold: the window opens with none selected,
// and neither Далее nor Enter opens a main window for no model; they ask for a choice.
TEST_F(FormsTest, NextWithNoModelChosenAsksForOneAndStays) {
    struct Case {
        const char* name;
        void (*press)(ModelSelectionWindow& selection);
    };
    const Case cases[] = {
        {"Далее",
         [](ModelSelectionWindow& s) { control<QPushButton>(&s, forms::model_selection::nextButton)->click(); }},
        {"Enter", [](ModelSelectionWindow& s) { QTest::keyClick(&s, Qt::Key_Return); }},
        {"Enter on the list",
         [](ModelSelectionWindow& s) {
             QTest::keyClick(control<QWidget>(&s, forms::model_selection::modelList), Qt::Key_Enter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.state.model = "ZXDSL 831C";
        t.toolkit.boxes.clear();
        ModelSelectionWindow* selection = selectionWindow();
        EXPECT_EQ(selectedModel(*selection), "");
        c.press(*selection);

        const std::vector<testing::ShownBox> expected{{kNoModelChosenText, "Ошибка", MsgIcon::Error, MsgButtons::Ok}};
        EXPECT_EQ(t.toolkit.boxes, expected);
        EXPECT_TRUE(selection->isVisible());
        EXPECT_EQ(openedMainWindow(), nullptr);
        EXPECT_EQ(t.state.model, "ZXDSL 831C");
        delete selection;
    }
}

// Detection may read a model that the list does not hold: that is said, and the earlier choice
// stands, so that Next does not open a main window for a model the modem did not name.
TEST_F(FormsTest, DetectOfAModelOutsideTheListSaysSoAndKeepsTheChoice) {
    t.http.answer("/info.html", "<table><tr><td>Firmware Version:</td><td>ZXDSL 831CV1.0</td></tr></table>");
    t.state.model = "ZXDSL 831";
    ModelSelectionWindow* selection = selectionWindow();
    control<QPushButton>(selection, forms::model_selection::detectButton)->click();

    ASSERT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_EQ(t.toolkit.boxes[0].title, "Ошибка");
    EXPECT_EQ(t.toolkit.boxes[0].icon, MsgIcon::Error);
    EXPECT_NE(t.toolkit.boxes[0].text.find("«ZXDSL 831C»"), std::string::npos) << t.toolkit.boxes[0].text;
    EXPECT_TRUE(selection->isVisible());
    EXPECT_EQ(selectedModel(*selection), "ZXDSL 831");
    EXPECT_EQ(openedMainWindow(), nullptr);
}

// A "dev" token naming no listed model, or none at all, leaves the window as it was.
TEST_F(FormsTest, DevTokenOutsideTheListChangesNothing) {
    struct Case {
        const char* line;
        std::size_t notes;
    };
    for (const Case& c : {Case{"--dev:ZXDSL 9", 1}, Case{"--dev:zxdsl 831", 1}, Case{"--dev:", 0}, Case{"--dev", 0}}) {
        SCOPED_TRACE(c.line);
        t.state.model = "ZXDSL 831CII";
        notesSaid.clear();
        ModelSelectionWindow* selection = selectionWindow();
        executeCommandLine(c.line, t.link(), t.toolkit, *selection, notes());

        EXPECT_EQ(notesSaid.size(), c.notes);
        if (c.notes > 0) {
            EXPECT_NE(notesSaid[0].find("(ZXDSL 531BII, ZXDSL 831AII, ZXDSL 831CII, ZXDSL 831)"), std::string::npos)
                << notesSaid[0];
        }
        EXPECT_TRUE(selection->isVisible());
        EXPECT_EQ(selectedModel(*selection), "ZXDSL 831CII");
        EXPECT_EQ(t.state.model, "ZXDSL 831CII");
        EXPECT_EQ(openedMainWindow(), nullptr);
        EXPECT_TRUE(t.toolkit.boxes.empty());
        delete selection;
    }
}

std::vector<MainWindow*> openedMainWindows() {
    std::vector<MainWindow*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MainWindow*>(window)) found.push_back(main);
    return found;
}

// Each later "dev" token prepares the main window that the first one opened: the controls a
// preparation changes go back to the state of load first, then the new model's preparation
// runs, so nothing of the earlier model is left over.
TEST_F(FormsTest, LaterDevTokensPrepareTheOneMainWindow) {
    struct Case {
        const char* line;
        std::string model;
        bool wifiFrame;
        bool tvShown;
        bool tvEnabled;
        QString tvCaption;
        std::size_t notes = 0;  // said for models outside the list
    };
    const QString tv = QStringLiteral("Настроить ЛОРВА-ТВ");
    const QString tvDone = QStringLiteral("ЛОРВА-ТВ настроено на LAN-1");
    const Case cases[] = {
        {"--dev:ZXDSL 831--dev:ZXDSL 531BII", "ZXDSL 531BII", true, true, true, tv},
        {"--dev:ZXDSL 531BII--dev:ZXDSL 831", "ZXDSL 831", false, true, true, tv},
        {"--dev:ZXDSL 831AII--dev:ZXDSL 831CII", "ZXDSL 831CII", false, true, false, tvDone},
        {"--dev:ZXDSL 831CII--dev:ZXDSL 831AII", "ZXDSL 831AII", false, false, true, tv},
        {"--dev:ZXDSL 531BII--dev:ZXDSL 831CII--dev:ZXDSL 831", "ZXDSL 831", false, true, true, tv},
        // A model outside the list changes nothing and is noted; an empty value is skipped.
        {"--dev:ZXDSL 531BII--dev:ZXDSL 9", "ZXDSL 531BII", true, true, true, tv, 1},
        {"--dev:ZXDSL 831CII--dev:ZXDSL 831C--dev:", "ZXDSL 831CII", false, true, false, tvDone, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        t.state = startState(t.profile);
        t.state.rememberedPort = ModemPort::Ethernet;
        notesSaid.clear();
        ModelSelectionWindow* selection = selectionWindow();
        executeCommandLine(c.line, t.link(), t.toolkit, *selection, notes());
        EXPECT_EQ(notesSaid.size(), c.notes);

        const std::vector<MainWindow*> windows = openedMainWindows();
        ASSERT_EQ(windows.size(), 1u);
        std::unique_ptr<MainWindow> form(windows.front());
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(selection->isVisible());
        EXPECT_EQ(t.state.model, c.model);
        EXPECT_EQ(control<QLabel>(form.get(), forms::main_window::modelLabel)->text().toStdString(), c.model);
        EXPECT_EQ(control<QGroupBox>(form.get(), forms::main_window::wifiFrame)->isEnabled(), c.wifiFrame);
        EXPECT_EQ(!control<QPushButton>(form.get(), forms::main_window::wirelessClientsButton)->isHidden(),
                  c.wifiFrame);
        EXPECT_EQ(!control<QPushButton>(form.get(), forms::main_window::speedToggle)->isHidden(), c.wifiFrame);
        auto* setTV = control<QCheckBox>(form.get(), forms::main_window::iptvCheck);
        EXPECT_EQ(!setTV->isHidden(), c.tvShown);
        EXPECT_EQ(setTV->isEnabled(), c.tvEnabled);
        EXPECT_EQ(setTV->text(), c.tvCaption);
        EXPECT_FALSE(setTV->isChecked());
        delete selection;
    }
}

// A later 831AII asks for the interface in a dialog that runs its own event loop, over the one
// main window; the token after it prepares that window again.
TEST_F(FormsTest, LaterDevTokenForThe831AIIAsksForTheInterfaceOverTheOneMainWindow) {
    t.state.rememberedPort.reset();
    ModelSelectionWindow* selection = selectionWindow();
    int asked = 0;
    selection->setModalRunner([&](QDialog& dialog) {
        ++asked;
        EXPECT_EQ(dialog.parentWidget(), openedMainWindow());
        QTimer::singleShot(
            0, &dialog, [&dialog] { control<QPushButton>(&dialog, forms::interface_dialog::proceedButton)->click(); });
        dialog.exec();
    });
    executeCommandLine("--dev:ZXDSL 531BII--dev:ZXDSL 831AII--dev:ZXDSL 831", t.link(), t.toolkit, *selection,
                       notes());

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t.state.rememberedPort, ModemPort::Usb);
    EXPECT_EQ(t.state.modemAddress, t.profile.usbModemAddress);
    const std::vector<MainWindow*> windows = openedMainWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(control<QLabel>(windows.front(), forms::main_window::modelLabel)->text(), "ZXDSL 831");
    EXPECT_FALSE(control<QCheckBox>(windows.front(), forms::main_window::iptvCheck)->isHidden());
}

TEST_F(FormsTest, Prepare831AIIAsksForTheInterfaceWhenNoneIsRemembered) {
    enum class Step { Continue, PickEthernet, PickEthernetThenCloseBox, PickEthernetThenUsb };
    struct Case {
        const char* name;
        Step step;
        ModemPort port;
        std::string address;
    };
    const Case cases[] = {
        {"continue at once", Step::Continue, ModemPort::Usb, "127.0.0.2:9"},
        {"Ethernet", Step::PickEthernet, ModemPort::Ethernet, "127.0.0.1:9"},
        {"Ethernet, close box", Step::PickEthernetThenCloseBox, ModemPort::Ethernet, "127.0.0.1:9"},
        {"Ethernet, then USB", Step::PickEthernetThenUsb, ModemPort::Usb, "127.0.0.2:9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.state = startState(t.profile);
        t.state.modemAddress = "127.0.0.3:9";  // from the expert settings: replaced by the interface's address
        std::unique_ptr<MainWindow> form(mainWindow());
        control<QCheckBox>(form.get(), forms::main_window::iptvCheck)->setChecked(true);
        int shown = 0;
        form->setModalRunner([&](QDialog& dialog) {
            ++shown;
            EXPECT_EQ(dialog.windowTitle(), "Выбор интерфейса");
            EXPECT_TRUE(option(dialog, 0)->isChecked());
            dialog.show();
            if (c.step != Step::Continue) option(dialog, 1)->click();
            if (c.step == Step::PickEthernetThenUsb) option(dialog, 0)->click();
            if (c.step == Step::PickEthernetThenCloseBox) dialog.close();
            else control<QPushButton>(&dialog, forms::interface_dialog::proceedButton)->click();
            EXPECT_FALSE(dialog.isVisible());
        });

        form->prepareFor(traitsOf("ZXDSL 831AII"));

        EXPECT_EQ(shown, 1);
        EXPECT_EQ(t.state.port, c.port);
        EXPECT_EQ(t.state.rememberedPort, c.port);
        EXPECT_EQ(t.state.modemAddress, c.address);
        auto* setTV = control<QCheckBox>(form.get(), forms::main_window::iptvCheck);
        EXPECT_TRUE(setTV->isHidden());
        EXPECT_FALSE(setTV->isChecked());
    }
}

TEST_F(FormsTest, Prepare831AIIFollowsARememberedInterfaceWithoutAsking) {
    struct Case {
        ModemPort remembered;
        ModemPort current;
        std::string address;
    };
    for (const Case& c : {Case{ModemPort::Ethernet, ModemPort::Usb, "127.0.0.1:9"},
                          Case{ModemPort::Usb, ModemPort::Ethernet, "127.0.0.2:9"}}) {
        SCOPED_TRACE(c.address);
        t.state.rememberedPort = c.remembered;
        t.state.port = c.current;
        std::unique_ptr<MainWindow> form(mainWindow());
        form->setModalRunner([this](QDialog& dialog) { dialogs.push_back(dialog.objectName().toStdString()); });
        form->prepareFor(traitsOf("ZXDSL 831AII"));
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(t.state.port, c.remembered);
        EXPECT_EQ(t.state.modemAddress, c.address);
    }
}

TEST_F(FormsTest, InterfaceDialogShowsAndTakesTheChoiceAtOnce) {
    InterfaceDialog dialog(ModemPort::Ethernet, nullptr);
    EXPECT_TRUE(option(dialog, 1)->isChecked());
    EXPECT_EQ(dialog.choice(), ModemPort::Ethernet);
    EXPECT_EQ(option(dialog, 0)->text(), "USB");
    EXPECT_EQ(option(dialog, 1)->text(), "Ethernet");
    option(dialog, 0)->click();
    EXPECT_EQ(dialog.choice(), ModemPort::Usb);
}

TEST_F(FormsTest, ExpertSettingsAreStoredOnlyByTheCloseButton) {
    struct Case {
        const char* name;
        bool byButton;
    };
    for (const Case& c : {Case{"Закрыть", true}, Case{"close box", false}}) {
        SCOPED_TRACE(c.name);
        t.state = startState(t.profile);
        ModelSelectionWindow* selection = selectionWindow();
        bool shown = false;
        selection->setModalRunner([&](QDialog& dialog) {
            shown = true;
            EXPECT_EQ(dialog.windowTitle(), "Экспертные настройки");
            auto* user = control<QLineEdit>(&dialog, forms::expert_settings::userBox);
            auto* password = control<QLineEdit>(&dialog, forms::expert_settings::passwordBox);
            auto* host = control<QLineEdit>(&dialog, forms::expert_settings::hostBox);
            EXPECT_EQ(user->text(), "admin");
            EXPECT_EQ(password->text(), "vusto");
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
            EXPECT_EQ(host->text(), "127.0.0.1:9");
            dialog.show();
            user->setText("root");
            password->clear();
            host->setText(" 127.0.0.5:8080 ");
            if (c.byButton) control<QPushButton>(&dialog, forms::expert_settings::closeButton)->click();
            else dialog.close();
            EXPECT_FALSE(dialog.isVisible());
        });
        control<QPushButton>(selection, forms::model_selection::expertButton)->click();

        EXPECT_TRUE(shown);
        EXPECT_EQ(t.state.adminUser, c.byButton ? "root" : "admin");
        EXPECT_EQ(t.state.adminPassword, c.byButton ? "" : "vusto");
        EXPECT_EQ(t.state.modemAddress, c.byButton ? " 127.0.0.5:8080 " : "127.0.0.1:9");
        EXPECT_TRUE(selection->isVisible());
        delete selection;
    }
}

TEST_F(FormsTest, PasswordBoxesRevealTheirTextOnlyWhileToggled) {
    t.state.mode = ConnectionMode::Router;  // the bridge greys the login boxes out, eye and all
    std::unique_ptr<MainWindow> form(mainWindow());
    ExpertSettingsDialog expert(expertSettingsOf(t.state), nullptr);
    const std::pair<QWidget*, const forms::Control&> boxes[] = {{form.get(), forms::main_window::passwordBox},
                                                                {&expert, forms::expert_settings::passwordBox}};
    for (const auto& [window, described] : boxes) {
        SCOPED_TRACE(described.designName);
        auto* box = control<QLineEdit>(window, described);
        auto* reveal = control<QAbstractButton>(window, (std::string(described.designName) + "Reveal").c_str());
        ASSERT_NE(reveal, nullptr);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        reveal->click();
        EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
        reveal->click();
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    }
}

TEST_F(FormsTest, RebootNoticeArrowCyclesInElevenTicks) {
    MainWindow* form = mainWindow();
    auto* arrow = control<QWidget>(form, forms::main_window::noticeArrow);
    auto* text = control<QLabel>(form, forms::main_window::rebootNotice);
    auto* timer = control<QTimer>(form, forms::main_window::arrowTimer);

    form->notice(true);
    EXPECT_FALSE(arrow->isHidden());
    EXPECT_FALSE(text->isHidden());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 20);
    for (int k = 1; k <= 10; ++k) {
        form->arrowTick();
        EXPECT_EQ(topTwips(arrow), 6240 + 10 * k) << "tick " << k;
    }
    form->arrowTick();
    EXPECT_EQ(topTwips(arrow), 6240);
    form->arrowTick();
    EXPECT_EQ(topTwips(arrow), 6250);

    form->notice(false);
    EXPECT_TRUE(arrow->isHidden());
    EXPECT_TRUE(text->isHidden());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(topTwips(arrow), 6250);

    form->notice(true);
    form->arrowTick();
    EXPECT_EQ(topTwips(arrow), 6260);
}

TEST_F(FormsTest, ClosingWritesTheSettingsFromTheControls) {
    t.state.model = "ZXDSL 831";
    t.state.pppLogin = "old@kvt";
    MainWindow* form = mainWindow();
    control<QComboBox>(form, forms::main_window::modeList)->setCurrentIndex(1);
    control<QLineEdit>(form, forms::main_window::loginBox)->setText("ppp0000002@kvt");
    control<QLineEdit>(form, forms::main_window::passwordBox)->setText("p=ss");
    control<QLineEdit>(form, forms::main_window::wifiKeyBox)->setText("wifikey99");

    EXPECT_TRUE(form->close());

    EXPECT_EQ(temp.read("qirvel.txt"),
              "deviceip=127.0.0.1:9\r\nuname=admin\r\nupasswd=vusto\r\nppplogin=ppp0000002@kvt\r\n"
              "ppppasswd=p=ss\r\nmode=1\r\nwlanpasswd=wifikey99\r\ndevice=ZXDSL 831\r\n");
}

TEST_F(FormsTest, SelectByTextMatchesTheWholeTextOnly) {
    struct Case {
        std::string text;
        std::string selected;
    };
    const Case cases[] = {
        {"ZXDSL 831", "ZXDSL 831"},
        {"ZXDSL 831AII", "ZXDSL 831AII"},
        {"ZXDSL 531BII", "ZXDSL 531BII"},
        // A text naming no entry keeps the earlier choice.
        {"zxdsl 831", "ZXDSL 831CII"},
        {"ZXDSL 83", "ZXDSL 831CII"},
        {"ZXDSL 831 ", "ZXDSL 831CII"},
        {"ZXDSL 831C", "ZXDSL 831CII"},
        {"", "ZXDSL 831CII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t.state.model = "ZXDSL 831CII";
        ModelSelectionWindow* selection = selectionWindow();
        EXPECT_EQ(selectedModel(*selection), "ZXDSL 831CII");
        EXPECT_EQ(selection->selectByText(c.text), c.selected == c.text);
        EXPECT_EQ(selectedModel(*selection), c.selected);
        delete selection;
    }
}

TEST_F(FormsTest, SelectionWindowLoadsVersionAndRememberedModel) {
    ModelSelectionWindow* fresh = selectionWindow();
    EXPECT_EQ(fresh->windowTitle(), "Выбор модема");
    EXPECT_EQ(fresh->size(), QSize(333, 260));
    auto* version = control<QLabel>(fresh, forms::model_selection::versionLabel);
    EXPECT_EQ(version->text(), "QIRVEL v.1.0.17");
    // The licence goes with the version, for the mouse and for a screen reader.
    EXPECT_TRUE(version->toolTip().contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_EQ(version->accessibleDescription(), version->toolTip());
    // It starts where the design puts it and is as wide as its text.
    EXPECT_EQ(twipsRect(version).left(), 2250);
    EXPECT_EQ(twipsRect(version).top(), 3600);
    EXPECT_EQ(version->width(), version->sizeHint().width());
    EXPECT_EQ(selectedModel(*fresh), "ZXDSL 531BII");
    EXPECT_EQ(control<QPushButton>(fresh, forms::model_selection::expertButton)->toolTip(), "Экспертные настройки");
    delete fresh;

    t.state.model = "ZXDSL 831";
    ModelSelectionWindow* remembered = selectionWindow();
    EXPECT_EQ(selectedModel(*remembered), "ZXDSL 831");
}

TEST_F(FormsTest, DetectOpensTheMainWindowForTheModelFound) {
    t.http.answer("/info.html", "<table><tr><td>Firmware Version:</td><td>ZXDSL 831AIIV2.3</td></tr></table>");
    t.state.rememberedPort = ModemPort::Usb;
    ModelSelectionWindow* selection = selectionWindow();
    control<QPushButton>(selection, forms::model_selection::detectButton)->click();

    // Detection forgets the remembered interface, so the dialog is asked again.
    EXPECT_EQ(dialogs, std::vector<std::string>{std::string(forms::interface_dialog::form.designName)});
    EXPECT_EQ(t.state.model, "ZXDSL 831AII");
    EXPECT_FALSE(selection->isVisible());
    MainWindow* form = openedMainWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(control<QLabel>(form, forms::main_window::modelLabel)->text(), "ZXDSL 831AII");
}

TEST_F(FormsTest, DetectWithoutAnAnswerLeavesTheSelectionWindowAsItWas) {
    t.state.model = "ZXDSL 831";
    t.state.rememberedPort = ModemPort::Ethernet;
    ModelSelectionWindow* selection = selectionWindow();
    control<QPushButton>(selection, forms::model_selection::detectButton)->click();

    ASSERT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_EQ(t.toolkit.boxes[0].title, "Ошибка");
    EXPECT_TRUE(selection->isVisible());
    EXPECT_EQ(selectedModel(*selection), "ZXDSL 831");
    EXPECT_EQ(t.state.rememberedPort, std::nullopt);
    EXPECT_EQ(openedMainWindow(), nullptr);
}

TEST_F(FormsTest, ExitClosesTheSelectionWindowWithoutSaving) {
    ModelSelectionWindow* selection = selectionWindow();
    control<QPushButton>(selection, forms::model_selection::exitButton)->click();
    EXPECT_FALSE(selection->isVisible());
    EXPECT_EQ(openedMainWindow(), nullptr);
    EXPECT_FALSE(temp.exists("qirvel.txt"));
}

TEST_F(FormsTest, ReloginAnsweredNoSendsNothing) {
    MainWindow* form = mainWindow();
    const std::string before = form->infoText();
    t.toolkit.setNextAnswer(MsgAnswer::No);
    control<QPushButton>(form, forms::main_window::reloginButton)->click();

    ASSERT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_EQ(t.toolkit.boxes[0].title, "Релогин");
    EXPECT_TRUE(t.http.calls.empty());
    EXPECT_EQ(form->infoText(), before);
}

TEST_F(FormsTest, ClicksWhileAnOperationRunsStartNoSecondOne) {
    MainWindow* form = mainWindow();
    form->prepareFor(traitsOf("ZXDSL 531BII"));
    auto* relogin = control<QPushButton>(form, forms::main_window::reloginButton);
    bool lockedMeanwhile = false;
    bool nestedRan = false;
    t.toolkit.onProcessEvents = [&] {
        form->runAction([&] { nestedRan = true; });
        lockedMeanwhile = form->busy() && !relogin->isEnabled() &&
                          !control<QPushButton>(form, forms::main_window::rebootButton)->isEnabled() &&
                          !control<QWidget>(form, forms::main_window::logo)->isEnabled();
        relogin->click();
        control<QPushButton>(form, forms::main_window::rebootButton)->click();
        control<QPushButton>(form, forms::main_window::connectionsButton)->click();
    };
    relogin->click();

    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(t.http.paths(), (std::vector<std::string>{"/disconnect.cgi", "/disconnect.html"}));
    EXPECT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_FALSE(form->busy());
    EXPECT_TRUE(relogin->isEnabled());
    EXPECT_TRUE(control<QPushButton>(form, forms::main_window::wifiSaveButton)->isEnabled());
}

TEST_F(FormsTest, ClosingDuringAnOperationWaitsForItsEnd) {
    MainWindow* form = mainWindow();
    form->show();
    bool closedMeanwhile = true;
    t.toolkit.onProcessEvents = [&] {
        closedMeanwhile = form->close();
        EXPECT_FALSE(temp.exists("qirvel.txt"));
    };
    control<QPushButton>(form, forms::main_window::reloginButton)->click();

    EXPECT_FALSE(closedMeanwhile);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(temp.exists("qirvel.txt"));
    EXPECT_EQ(form->infoText(), testing::kSilentModemInfo);
}

TEST_F(FormsTest, RebootTakenByTheModemHidesTheNotice) {
    t.http.answer("/clear.html", "<html></html>");
    MainWindow* form = mainWindow();
    form->notice(true);
    control<QPushButton>(form, forms::main_window::rebootButton)->click();

    ASSERT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_EQ(t.toolkit.boxes[0].title, "Перезагрузка модема");
    EXPECT_EQ(t.http.paths(), std::vector<std::string>{"/clear.html"});
    EXPECT_TRUE(control<QLabel>(form, forms::main_window::rebootNotice)->isHidden());
    EXPECT_FALSE(control<QTimer>(form, forms::main_window::arrowTimer)->isActive());
}

TEST_F(FormsTest, ReportButtonsReadTheirPages) {
    struct Case {
        const forms::Control& button;
        const char* model;
        std::string firstPath;
    };
    const Case cases[] = {
        {forms::main_window::lineParametersButton, "ZXDSL 831CII", "/statsadsl.html"},
        {forms::main_window::connectionsButton, "ZXDSL 831", "/wancfg.cmd?action=view"},
        {forms::main_window::wirelessClientsButton, "ZXDSL 531BII", "/wlclientview.cmd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.designName);
        t.http.calls.clear();
        t.state.model = c.model;
        std::unique_ptr<MainWindow> form(mainWindow());
        form->prepareFor(traitsOf("ZXDSL 531BII"));
        control<QPushButton>(form.get(), c.button)->click();
        ASSERT_FALSE(t.http.calls.empty());
        EXPECT_EQ(t.http.calls.front().path, c.firstPath);
    }
}

// A hostile modem's multi-megabyte cell once kept the window laying the report out for seconds
// to minutes; the cell and the report are bounded before they reach the window.
TEST_F(FormsTest, AHugeCellGivesABoundedReportQuickly) {
    const std::string cell(5 * 1024 * 1024, 'x');
    t.http.answer("/wancfg.cmd?action=view",
                  "<table><tr><td>Service</td></tr><tr><td>" + cell + "</td><td>1/50</td></tr></table>");
    t.state.model = "ZXDSL 831";
    MainWindow* form = mainWindow();
    form->show();
    const auto started = std::chrono::steady_clock::now();
    control<QPushButton>(form, forms::main_window::connectionsButton)->click();
    form->grab();
    const auto took = std::chrono::steady_clock::now() - started;

    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_LE(form->infoText().size(), kReportLimit);
    EXPECT_NE(form->infoText().find(std::string(kCellLimit - kCellCutMark.size(), 'x') + std::string(kCellCutMark)),
              std::string::npos);
    EXPECT_NE(
        control<QPlainTextEdit>(form, forms::main_window::infoArea)->toPlainText().indexOf(QStringLiteral("x…\t1/50")),
        -1);
}

TEST_F(FormsTest, SpeedToggleRunsTheMeterTimerWhileChecked) {
    t.state.model = "ZXDSL 531BII";
    MainWindow* form = mainWindow();
    form->prepareFor(traitsOf("ZXDSL 531BII"));
    auto* toggle = control<QPushButton>(form, forms::main_window::speedToggle);
    auto* traff = control<QTimer>(form, forms::main_window::trafficTimer);

    toggle->click();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(traff->isActive());
    EXPECT_EQ(traff->interval(), 500);
    EXPECT_FALSE(t.http.calls.empty());

    toggle->click();
    EXPECT_FALSE(traff->isActive());
}

TEST_F(FormsTest, LogoOpensTheDiagnosticsWindowModal) {
    MainWindow* form = mainWindow();
    QString title;
    form->setModalRunner([&](QDialog& dialog) { title = dialog.windowTitle(); });
    QTest::mouseClick(control<QWidget>(form, forms::main_window::logo), Qt::LeftButton);
    EXPECT_EQ(title, "Диагностика проблем");
}

// The meter goes on behind the modal diagnostics window; only a save there holds it back.
TEST_F(FormsTest, TrafficMeterKeepsTickingBehindTheDiagnosticsWindow) {
    t.state.model = "ZXDSL 531BII";
    MainWindow* form = mainWindow();
    form->prepareFor(traitsOf("ZXDSL 531BII"));
    control<QPushButton>(form, forms::main_window::speedToggle)->click();
    std::size_t requestsBefore = 0;
    std::size_t requestsDuringTick = 0;
    form->setModalRunner([&](QDialog&) {
        requestsBefore = t.http.calls.size();
        QMetaObject::invokeMethod(control<QTimer>(form, forms::main_window::trafficTimer), "timeout");
        requestsDuringTick = t.http.calls.size() - requestsBefore;
    });
    QTest::mouseClick(control<QWidget>(form, forms::main_window::logo), Qt::LeftButton);
    EXPECT_GT(requestsDuringTick, 0u);
    EXPECT_FALSE(form->busy());
}

}  // namespace
}  // namespace qirvel
