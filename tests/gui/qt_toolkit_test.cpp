// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit adapter over Qt's real boxes: Russian buttons, the owning window as parent, plain
// text, one-line answers; and the save dialog.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fakes.h"
#include "gui/gui_support.h"
#include "adapters/qt/qt_toolkit.h"
#include "processes.h"
#include "gui/qt/main_window.h"

namespace qirvel {
namespace {

using testing::TempDir;
using testing::TestContext;

// Hands the next modal box to `act` from inside the box's own event loop, once it shows.
class WhenBoxShows {
public:
    explicit WhenBoxShows(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible()) return;
            poll_.stop();
            act_(box);
        });
        poll_.start();
    }

private:
    std::function<void(QWidget*)> act_;
    QTimer poll_;
};

QString buttonText(const QMessageBox* box, QMessageBox::StandardButton which) {
    const QAbstractButton* button = box->button(which);
    return button ? button->text() : QString();
}

TEST(QtToolkitTest, MessageBoxesAreRussianPlainAndOwnedByTheWindowOfTheOperation) {
    struct Case {
        const char* name;
        MsgButtons buttons;
        Qt::Key key;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {"Escape on a question", MsgButtons::YesNo, Qt::Key_Escape, MsgAnswer::No},
        {"Enter on a question", MsgButtons::YesNo, Qt::Key_Return, MsgAnswer::Yes},
        {"Escape on a notice", MsgButtons::Ok, Qt::Key_Escape, MsgAnswer::Ok},
    };
    QWidget owner;
    owner.show();
    QtToolkit toolkit;
    const BoxOwner scope(&owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* parent = nullptr;
        QString yes, no, ok, shown;
        Qt::TextFormat format = Qt::AutoText;
        const WhenBoxShows whenShown([&](QWidget* window) {
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                parent = box->parentWidget();
                yes = buttonText(box, QMessageBox::Yes);
                no = buttonText(box, QMessageBox::No);
                ok = buttonText(box, QMessageBox::Ok);
                shown = box->text();
                format = box->textFormat();
            }
            QTest::keyClick(window, c.key);
        });

        const MsgAnswer answer =
            toolkit.messageBox("Ваш модем: <b>ZXDSL</b>\r\nДалее", "Релогин", MsgIcon::Exclamation, c.buttons);

        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(parent, &owner);
        EXPECT_EQ(shown, QStringLiteral("Ваш модем: <b>ZXDSL</b>\nДалее"));
        EXPECT_EQ(format, Qt::PlainText);
        if (c.buttons == MsgButtons::YesNo) {
            EXPECT_EQ(yes, QStringLiteral("Да"));
            EXPECT_EQ(no, QStringLiteral("Нет"));
        } else {
            EXPECT_EQ(ok, QStringLiteral("ОК"));
        }
    }
}

TEST(QtToolkitTest, InputBoxIsRussianAndTakesOneLine) {
    struct Case {
        const char* name;
        QString typed;  // replaces the preset; empty keeps it
        bool paste;
        Qt::Key key;
        std::string answer;
    };
    const Case cases[] = {
        {"preset accepted", {}, false, Qt::Key_Return, "trace.example.org"},
        {"typed", QStringLiteral("ya.ru"), false, Qt::Key_Return, "ya.ru"},
        {"pasted with line breaks", QStringLiteral("ya.ru\r\n"), true, Qt::Key_Return, "ya.ru"},
        {"cancelled", QStringLiteral("ya.ru"), false, Qt::Key_Escape, ""},
    };
    QWidget owner;
    owner.show();
    QtToolkit toolkit;
    const BoxOwner scope(&owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* parent = nullptr;
        QString okText, cancelText;
        const WhenBoxShows whenShown([&](QWidget* window) {
            parent = window->parentWidget();
            for (const QPushButton* button : window->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("ОК")) okText = button->text();
                if (button->text() == QStringLiteral("Отмена")) cancelText = button->text();
            }
            if (auto* answer = window->findChild<QLineEdit*>(); answer && !c.typed.isEmpty()) {
                answer->clear();
                if (c.paste) {
                    QGuiApplication::clipboard()->setText(c.typed);
                    answer->paste();
                } else {
                    QTest::keyClicks(answer, c.typed);
                }
            }
            QTest::keyClick(window, c.key);
        });

        EXPECT_EQ(toolkit.inputBox("Введите название желаемого сайта", "Trace Route", "trace.example.org"), c.answer);
        EXPECT_EQ(parent, &owner);
        EXPECT_EQ(okText, QStringLiteral("ОК"));
        EXPECT_EQ(cancelText, QStringLiteral("Отмена"));
    }
}

TEST(QtToolkitTest, TheSaveDialogOffersThePathAndGivesTheChoiceOrNothing) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool chosen;
    };
    const Case cases[] = {{"accepted", Qt::Key_Return, true}, {"cancelled", Qt::Key_Escape, false}};
    TempDir dir;
    const std::string suggested = dir.file("линия-2024-03-01.csv");
    QWidget owner;
    owner.show();
    QtToolkit toolkit;
    const BoxOwner scope(&owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* parent = nullptr;
        QString title;
        const WhenBoxShows whenShown([&](QWidget* window) {
            parent = window->parentWidget();
            title = window->windowTitle();
            QTest::keyClick(window, c.key);
        });

        EXPECT_EQ(toolkit.saveFileDialog("Сохранить CSV", suggested, "CSV (*.csv)"),
                  c.chosen ? suggested : std::string());
        EXPECT_EQ(parent, &owner);
        EXPECT_EQ(title, QStringLiteral("Сохранить CSV"));
    }
}

TEST(QtToolkitTest, TheInnermostOwnerStillOpenOwnsTheBoxes) {
    EXPECT_EQ(BoxOwner::current(), nullptr);
    QWidget outer;
    {
        const BoxOwner outerScope(&outer);
        auto inner = std::make_unique<QWidget>();
        {
            const BoxOwner innerScope(inner.get());
            EXPECT_EQ(BoxOwner::current(), inner.get());
            inner.reset();
            EXPECT_EQ(BoxOwner::current(), &outer);
        }
        EXPECT_EQ(BoxOwner::current(), &outer);
    }
    EXPECT_EQ(BoxOwner::current(), nullptr);
}

// The question of the main window's relogin belongs to the main window even while another
// window is the active one.
TEST(QtToolkitTest, MainWindowOwnsTheQuestionsOfItsOperations) {
    TestContext t;
    TempDir temp;
    QtToolkit toolkit;
    AppContext context{t.state, t.profile,   t.tables, t.http, toolkit,
                       t.clock, t.processes, t.folder, t.ras,  t.networkManager};
    MainWindow form(context, temp.file("qirvel.txt"));
    form.show();
    QWidget other;
    other.show();
    other.activateWindow();

    QWidget* parent = nullptr;
    QString yes;
    const WhenBoxShows whenShown([&](QWidget* window) {
        parent = window->parentWidget();
        if (auto* box = qobject_cast<QMessageBox*>(window)) yes = buttonText(box, QMessageBox::Yes);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    control<QPushButton>(&form, forms::main_window::reloginButton)->click();

    EXPECT_EQ(parent, &form);
    EXPECT_EQ(yes, QStringLiteral("Да"));
    EXPECT_TRUE(t.http.calls.empty());
}

// Last: it changes the application's translation for whatever runs after it.
TEST(QtToolkitTest, QtsOwnTextsAreRussianWhereTheSystemHasThem) {
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    if (!QFile::exists(file)) GTEST_SKIP() << "no " << file.toStdString() << " (qt6-translations-l10n)";
    ASSERT_TRUE(installToolkitTranslation(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

}  // namespace
}  // namespace qirvel
