// SPDX-License-Identifier: GPL-3.0-or-later
// Texts in every window: what the modem sends is shown as it is meant (plain, Windows-1251 where
// it is not UTF-8), what the user pastes stays on one line, and every design text fits its box.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_traits.h"
#include "adapters/qt/widget_text.h"
#include "processes.h"
#include "gui/qt/diagnostics_window.h"
#include "gui/qt/expert_settings_dialog.h"
#include "gui/qt/interface_dialog.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"
#include "gui/qt/picture_button.h"
#include "gui/qt/progress_window.h"
#include "gui/qt/twips.h"

namespace qirvel {
namespace {

using testing::TempDir;
using testing::TestContext;

// ---- page text into widgets ------------------------------------------------------------------

TEST(WidgetTextTest, ValidUtf8StaysAndOtherBytesReadAsWindows1251) {
    struct Case {
        const char* name;
        std::string bytes;
        QString shown;
    };
    const Case cases[] = {
        {"ASCII", "ZXDSL 531BII", QStringLiteral("ZXDSL 531BII")},
        {"UTF-8", "Сеть Wi-Fi", QStringLiteral("Сеть Wi-Fi")},
        {"UTF-8 outside the basic plane", "key \xF0\x9F\x98\x80", QString::fromUcs4(U"key \U0001F600")},
        {"Windows-1251 SSID", "\xCC\xEE\xFF \xF1\xE5\xF2\xFC", QStringLiteral("Моя сеть")},
        {"Windows-1251 capitals and Ё", "\xC4\xCE\xCC \xA8\xCB\xCA\xC0", QStringLiteral("ДОМ ЁЛКА")},
        {"our UTF-8 around a page's Windows-1251", "SSID:\tИмя \xC4\xEE\xEC\r\n", QStringLiteral("SSID:\tИмя Дом\n")},
        {"cut UTF-8 sequence at the end", "abc\xD0", QStringLiteral("abcР")},
        {"overlong form", "\xC0\xAF", QStringLiteral("АЇ")},
        {"encoded surrogate", "\xED\xA0\x80", QStringLiteral("н\u00A0Ђ")},
        {"CR LF and lone CR", "a\r\nb\rc", QStringLiteral("a\nb\nc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(widgetText(c.bytes), c.shown);
    }
}

TEST(WidgetTextTest, NoSingleByteBecomesAReplacementCharacter) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const QString shown = widgetText(std::string("x") + static_cast<char>(byte) + "y");
        EXPECT_EQ(shown.size(), 3);
        EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
    }
}

// ---- the windows -----------------------------------------------------------------------------

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(TestContext&, const std::string& settingsPath)> open;
};

const WindowCase kWindows[] = {
    {"main 531BII",
     [](TestContext& t, const std::string& path) {
         auto form = std::make_unique<MainWindow>(t.context, path);
         form->prepareFor(traitsOf("ZXDSL 531BII"));
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"main 831CII",
     [](TestContext& t, const std::string& path) {
         auto form = std::make_unique<MainWindow>(t.context, path);
         form->prepareFor(traitsOf("ZXDSL 831CII"));
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"selection",
     [](TestContext& t, const std::string& path) {
         return std::unique_ptr<QWidget>(new ModelSelectionWindow(t.context, path));
     }},
    {"progress",
     [](TestContext&, const std::string&) {
         auto form = std::make_unique<ProgressWindow>(nullptr);
         form->setStatus("Создание RAS");
         return std::unique_ptr<QWidget>(std::move(form));
     }},
    {"diagnostics",
     [](TestContext& t, const std::string&) {
         return std::unique_ptr<QWidget>(new DiagnosticsWindow(t.context, nullptr));
     }},
    {"interface",
     [](TestContext& t, const std::string&) {
         return std::unique_ptr<QWidget>(new InterfaceDialog(t.state.port, nullptr));
     }},
    {"expert",
     [](TestContext& t, const std::string&) {
         return std::unique_ptr<QWidget>(new ExpertSettingsDialog(expertSettingsOf(t.state), nullptr));
     }},
};

class WindowTextsTest : public ::testing::TestWithParam<WindowCase> {
protected:
    std::unique_ptr<QWidget> open() { return GetParam().open(t, temp.file("qirvel.txt")); }

    TestContext t;
    TempDir temp;
};

std::string nameOf(const ::testing::TestParamInfo<WindowCase>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowTextsTest, ::testing::ValuesIn(kWindows), nameOf);

// Markup in a model name or a status must show as the characters it is.
TEST_P(WindowTextsTest, LabelsShowPlainText) {
    const auto window = open();
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

TEST_P(WindowTextsTest, TextBoxesDropLineBreaksFromPastedText) {
    const auto window = open();
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\n12\r\n3\n"));
        box->paste();
        EXPECT_EQ(box->text(), "123");
    }
}

QString withoutTrailingLineBreaks(QString text) {
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

int metric(const QWidget* control, QStyle::PixelMetric which) {
    return control->style()->pixelMetric(which, nullptr, control);
}

QRect comboEditField(const QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
}

// Whatever the fonts at hand, no design text is cut off: fixed labels wrap or shrink into their
// boxes, the entries of the drop-down lists fit the closed list, and check boxes, option
// buttons and plain buttons are wide enough for their captions. Controls stay inside their
// frames and windows.
TEST_P(WindowTextsTest, EveryTextFitsItsBox) {
    const auto window = open();
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect box = label->contentsRect();
        const QRect needed =
            QFontMetrics(label->font()).boundingRect(box, flags, withoutTrailingLineBreaks(label->text()));
        EXPECT_LE(needed.width(), box.width());
        EXPECT_LE(needed.height(), box.height());
    }
    for (const QComboBox* list : window->findChildren<QComboBox*>()) {
        const int room = comboEditField(list).width();
        for (int i = 0; i < list->count(); ++i) {
            SCOPED_TRACE(list->itemText(i).toStdString());
            EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(list->itemText(i)), room);
        }
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Blanks before a caption are no text to read; the box may cut them.
        const int caption = button->fontMetrics().horizontalAdvance(button->text().trimmed());
        if (qobject_cast<const QCheckBox*>(button)) {
            EXPECT_LE(
                metric(button, QStyle::PM_IndicatorWidth) + metric(button, QStyle::PM_CheckBoxLabelSpacing) + caption,
                button->width());
        } else if (qobject_cast<const QRadioButton*>(button)) {
            EXPECT_LE(metric(button, QStyle::PM_ExclusiveIndicatorWidth) +
                          metric(button, QStyle::PM_RadioButtonLabelSpacing) + caption,
                      button->width());
        } else if (!qobject_cast<const PictureButton*>(button) && qobject_cast<const QPushButton*>(button)) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            EXPECT_LE(caption, contents.width());
        }
    }
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->property("twips").isValid() || control->isWindow()) continue;
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()));
    }
}

// ---- modem text in the main window ------------------------------------------------------------

TEST(MainWindowTextTest, ModelLabelAndInformationAreaShowPageTextAsItIs) {
    TestContext t;
    TempDir temp;
    MainWindow form(t.context, temp.file("qirvel.txt"));
    form.setModelLabel("<b>ZXDSL</b> \xCC\xEE\xE4\xE5\xEC");
    auto* label = control<QLabel>(&form, forms::main_window::modelLabel);
    EXPECT_EQ(label->text(), QStringLiteral("<b>ZXDSL</b> Модем"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);

    form.setInfoText("SSID:\t\xC4\xEE\xEC\r\n");
    EXPECT_EQ(control<QPlainTextEdit>(&form, forms::main_window::infoArea)->toPlainText(),
              QStringLiteral("SSID:\tДом\n"));
    EXPECT_EQ(form.infoText(), "SSID:\t\xC4\xEE\xEC\r\n");
}

}  // namespace
}  // namespace qirvel
