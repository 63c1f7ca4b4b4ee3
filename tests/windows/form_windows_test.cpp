// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 windows on wine's desktop: each built from its description (places at two DPIs,
// captions, limits, Tab order, the labels that name boxes), and their handlers driven by the
// messages a user's clicks and keys send, against a fake modem.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <richedit.h>

#include <algorithm>
#include <utility>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <thread>

#include "adapters/background/off_thread_transport.h"
#include "fakes.h"
#include "win32_windows.h"
#include "forms/diagnostics_form.h"
#include "forms/expert_settings_form.h"
#include "forms/input_box_form.h"
#include "forms/interface_dialog_form.h"
#include "forms/main_window_form.h"
#include "forms/model_selection_form.h"
#include "forms/progress_form.h"
#include "gui/win32/diagnostics_window.h"
#include "gui/win32/expert_settings_dialog.h"
#include "gui/win32/form_window.h"
#include "gui/win32/guarded_operation.h"
#include "gui/win32/interface_dialog.h"
#include "gui/win32/main_window.h"
#include "gui/win32/model_selection_window.h"
#include "gui/win32/progress_window.h"
#include "gui/win32/win32_toolkit.h"
#include "gui/win32/window_thread_wait.h"
#include "base/operation_guard.h"
#include "modem/model_traits.h"
#include "modem/modem_choice.h"
#include "platform/windows_system.h"

namespace qirvel::testing {
namespace {

using namespace std::chrono_literals;
using forms::ControlKind;

constexpr auto kPatience = 10s;

// ---- each window built from its description ------------------------------------------------

struct FormCase {
    const char* name;
    const forms::Form* form;
    // The window class that builds it; a bare window of the description when none.
    std::function<std::unique_ptr<FormWindow>()> make = {};
    // Controls whose text the window fills in at load, in place of the described caption.
    std::vector<const forms::Control*> filledAtLoad = {};
};

std::unique_ptr<FormWindow> windowOf(const FormCase& c) {
    if (c.make) return c.make();
    return std::make_unique<FormWindow>(*c.form, nullptr, WindowFrame::Dialog);
}

// The context the window classes of the cases run in: their handlers are not driven here.
AppContext& idleContext() {
    static TestContext test;
    return test.context;
}

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class BuiltForm : public ::testing::TestWithParam<FormCase> {
protected:
    // Where the description puts the control at that DPI, in the window's client area.
    static RECT describedRect(const forms::Form& form, const forms::Control& control, int dpi) {
        forms::TwipRect twips = control.rect;
        if (const forms::Control* frame = forms::findControl(form, control.frame)) {
            twips.left += frame->rect.left;
            twips.top += frame->rect.top;
        }
        const forms::PixelRect pixels = forms::toPixels(twips, dpi);
        return {pixels.x, pixels.y, pixels.x + pixels.width, pixels.y + pixels.height};
    }

    static void expectPlaces(const FormWindow& window, int dpi) {
        const forms::Form& form = window.form();
        RECT client;
        ::GetClientRect(window.handle(), &client);
        EXPECT_EQ(client.right, forms::twipsToPixels(form.width, dpi));
        EXPECT_EQ(client.bottom, forms::twipsToPixels(form.height, dpi));
        for (const forms::Control* control : form.controls) {
            SCOPED_TRACE(std::string(control->designName) + "(" + std::to_string(control->element) + ") at " +
                         std::to_string(dpi));
            const HWND handle = window.control(*control);
            ASSERT_NE(handle, nullptr);
            RECT actual = clientRectOf(handle);
            // A password box shares its place with the switch that reveals it.
            if (const HWND reveal = window.revealSwitch(*control)) {
                const RECT switchRect = clientRectOf(reveal);
                EXPECT_EQ(switchRect.top, actual.top);
                EXPECT_EQ(switchRect.left, actual.right);
                actual.right = switchRect.right;
            }
            const RECT described = describedRect(form, *control, dpi);
            if (control->rect.width == 0) {
                // Sized to its text: it stands where described, or centred on that line.
                EXPECT_EQ(actual.top, described.top);
                if (control->centreX == 0) {
                    EXPECT_EQ(actual.left, described.left);
                } else {
                    forms::TwipRect line{control->centreX, 0, 0, 0};
                    if (const forms::Control* frame = forms::findControl(form, control->frame)) line.left += frame->rect.left;
                    EXPECT_LE(std::abs((actual.left + actual.right) / 2 - forms::twipsToPixels(line.left, dpi)), 1);
                }
                EXPECT_GT(actual.right - actual.left, 0);
                continue;
            }
            EXPECT_EQ(actual.left, described.left);
            EXPECT_EQ(actual.top, described.top);
            EXPECT_EQ(actual.right, described.right);
            if (control->kind != ControlKind::DropDownList) {
                EXPECT_EQ(actual.bottom, described.bottom);
            }
        }
    }
};

TEST_P(BuiltForm, PlacesEveryControlAsDescribedAtTheDesignDpiAndAfterAMoveToA150PercentMonitor) {
    const auto built = windowOf(GetParam());
    FormWindow& window = *built;
    window.placeAt(forms::kDesignDpi);
    expectPlaces(window, forms::kDesignDpi);

    RECT suggested{10, 10, 600, 400};
    ::SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window.dpi(), 144);
    expectPlaces(window, 144);
}

TEST_P(BuiltForm, CarriesTheCaptionsLimitsAndTooltipsOfTheDescription) {
    const forms::Form& form = *GetParam().form;
    const auto built = windowOf(GetParam());
    FormWindow& window = *built;
    const auto& filled = GetParam().filledAtLoad;
    if (!form.title.empty()) {
        EXPECT_EQ(windowText(window.handle()), form.title);
    }
    int tooltips = 0;
    for (const forms::Control* control : form.controls) {
        SCOPED_TRACE(control->designName);
        const HWND handle = window.control(*control);
        const bool picture = control->kind == ControlKind::PictureButton || control->kind == ControlKind::PictureKey ||
                             control->kind == ControlKind::PictureToggle;
        // A picture without lettering carries its accessible name, drawn nowhere.
        if (picture && control->caption.empty()) {
            EXPECT_EQ(windowText(handle), control->accessibleName);
        } else if (!control->caption.empty() && std::find(filled.begin(), filled.end(), control) == filled.end()) {
            EXPECT_EQ(windowText(handle), control->caption);
        }
        const LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_STYLE);
        if (control->kind == ControlKind::PushButton) {
            EXPECT_EQ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON, control->isDefault);
        }
        if (control->kind == ControlKind::OptionButton || control->kind == ControlKind::CheckBox) {
            EXPECT_EQ((style & BS_LEFTTEXT) != 0, control->captionLeft);
        }
        if (control->maxLength > 0) {
            EXPECT_EQ(::SendMessageW(handle, EM_GETLIMITTEXT, 0, 0), control->maxLength);
        }
        if (!control->tooltip.empty()) ++tooltips;
        if (control->kind == ControlKind::PasswordBox) {
            ++tooltips;
            EXPECT_TRUE(::GetWindowLongPtrW(handle, GWL_STYLE) & ES_PASSWORD);
        }
    }
    // The window's tooltip control is a popup it owns.
    std::pair<HWND, int> search{window.handle(), 0};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND candidate, LPARAM data) -> BOOL {
            auto* found = reinterpret_cast<std::pair<HWND, int>*>(data);
            wchar_t name[64] = {};
            ::GetClassNameW(candidate, name, 64);
            if (std::wstring(name) == TOOLTIPS_CLASSW && ::GetWindow(candidate, GW_OWNER) == found->first)
                found->second += static_cast<int>(::SendMessageW(candidate, TTM_GETTOOLCOUNT, 0, 0));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    const int found = search.second;
    EXPECT_EQ(found, tooltips);
}

TEST_P(BuiltForm, TabWalksTheDescribedOrderAndEachBoxIsNamedByTheLabelBeforeIt) {
    const forms::Form& form = *GetParam().form;
    const auto built = windowOf(GetParam());
    FormWindow& window = *built;
    std::vector<const forms::Control*> stops;
    for (const forms::Control* control : form.controls)
        if (control->tabIndex >= 0) stops.push_back(control);
    std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
    // Tab passes by what is hidden or disabled for now (a frame of a model without Wi-Fi).
    const auto reachable = [](HWND control) {
        const auto style = ::GetWindowLongPtrW(control, GWL_STYLE);
        return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
    };
    std::vector<HWND> expected;
    for (const forms::Control* stop : stops) {
        if (reachable(window.control(*stop))) expected.push_back(window.control(*stop));
        if (const HWND reveal = window.revealSwitch(*stop); reveal != nullptr && reachable(reveal))
            expected.push_back(reveal);
    }
    std::vector<HWND> walked;
    HWND stop = ::GetNextDlgTabItem(window.handle(), nullptr, FALSE);
    while (stop != nullptr && std::find(walked.begin(), walked.end(), stop) == walked.end()) {
        walked.push_back(stop);
        stop = ::GetNextDlgTabItem(window.handle(), stop, FALSE);
    }
    EXPECT_EQ(walked, expected);

    for (const forms::Control* control : form.controls) {
        SCOPED_TRACE(control->designName);
        const HWND before = ::GetWindow(window.control(*control), GW_HWNDPREV);
        if (!control->label.empty()) {
            EXPECT_EQ(before, window.control(*forms::findControl(form, control->label)));
        } else if ((control->kind == ControlKind::ListBox || control->kind == ControlKind::TextBox) &&
                   !control->accessibleName.empty()) {
            EXPECT_EQ(windowText(before), control->accessibleName);
        }
    }
}

// The lines of a caption as the control shows them: trailing line breaks only make room below.
std::vector<std::wstring> captionLines(HWND control) {
    std::wstring text = toUtf16(windowText(control));
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    std::vector<std::wstring> lines{{}};
    for (const wchar_t ch : text) {
        if (ch == L'\n') lines.emplace_back();
        else if (ch != L'\r') lines.back() += ch;
    }
    return lines;
}

// How much of a control's width and height its caption may take, as the system draws the
// control: a frame's edges beside its caption, a check box's box, a button's bevel; a picture
// button's lettering beside its picture of at most 28 pixels. Zero width for a control whose
// caption needs no room of the design (one sized to its text) or that has none.
struct CaptionRoom {
    int width = 0;
    int height = 0;
    bool wraps = false;
    bool widthOnly = false;
};

CaptionRoom roomOf(const forms::Control& control, const RECT& rect, int dpi) {
    const auto scaled = [dpi](int pixels) { return ::MulDiv(pixels, dpi, forms::kDesignDpi); };
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    switch (control.kind) {
        case ControlKind::Label:
            if (control.rect.width == 0) return {};
            return {width, height, control.wraps || control.alignment != forms::Alignment::Left, !control.wraps};
        case ControlKind::Frame: return {width - scaled(16), height, false, true};
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: return {width - scaled(17), height};
        case ControlKind::PushButton: return {width - scaled(8), height};
        case ControlKind::PictureButton:
        case ControlKind::PictureToggle: {
            if (control.caption.empty()) return {};
            const int inner = height - scaled(8);
            const int picture = std::min(inner, scaled(28));
            return {width - scaled(8) - picture - 4, inner, true};
        }
        default: return {};
    }
}

TEST_P(BuiltForm, EveryCaptionFitsItsRectangleAt100And125And150Percent) {
    const auto built = windowOf(GetParam());
    FormWindow& window = *built;
    for (const int dpi : {96, 120, 144}) {
        window.placeAt(dpi);
        for (const forms::Control* control : window.form().controls) {
            const HWND handle = window.control(*control);
            const CaptionRoom room = roomOf(*control, clientRectOf(handle), dpi);
            const std::vector<std::wstring> lines = captionLines(handle);
            if (room.width == 0 || (lines.size() == 1 && lines.front().empty())) continue;
            SCOPED_TRACE(std::string(control->designName) + " \"" + windowText(handle) + "\" at " + std::to_string(dpi));
            const HDC dc = ::GetDC(handle);
            const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(handle, WM_GETFONT, 0, 0)));
            if (room.wraps) {
                // Wrapped at blanks as the control wraps it: no word may stick out, and every
                // line must stand in the box.
                RECT needed{0, 0, room.width, 0};
                const std::wstring text = toUtf16(windowText(handle));
                ::DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                EXPECT_LE(needed.right, room.width);
                if (!room.widthOnly) {
                    EXPECT_LE(needed.bottom, room.height);
                }
            } else {
                for (const std::wstring& line : lines) {
                    SIZE size{};
                    ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
                    EXPECT_LE(size.cx, room.width);
                    if (!room.widthOnly) {
                        EXPECT_LE(size.cy, room.height);
                    }
                }
            }
            ::SelectObject(dc, old);
            ::ReleaseDC(handle, dc);
        }
    }
}

// What a window hands to a screen reader beside its controls' own texts.
class RecordedAccessibleTexts : public AccessibleTexts {
public:
    RecordedAccessibleTexts() { useAccessibleTexts(this); }
    ~RecordedAccessibleTexts() override { useAccessibleTexts(nullptr); }
    void setName(HWND window, const std::wstring& name) override { names[window] = toUtf8(name); }
    void setDescription(HWND window, const std::wstring& text) override { descriptions[window] = toUtf8(text); }
    void forget(HWND window) override {
        names.erase(window);
        descriptions.erase(window);
    }
    std::map<HWND, std::string> names;
    std::map<HWND, std::string> descriptions;
};

std::string recorded(const std::map<HWND, std::string>& texts, HWND window) {
    const auto found = texts.find(window);
    return found != texts.end() ? found->second : std::string();
}

TEST_P(BuiltForm, ScreenReadersGetTheLabelsAndTheDescribedNamesAndDescriptions) {
    const forms::Form& form = *GetParam().form;
    RecordedAccessibleTexts texts;
    {
        const auto built = windowOf(GetParam());
        FormWindow& window = *built;
        EXPECT_EQ(recorded(texts.names, window.handle()), form.accessibleName);
        for (const forms::Control* control : form.controls) {
            SCOPED_TRACE(control->designName);
            const HWND handle = window.control(*control);
            std::string_view name = control->accessibleName;
            if (name.empty() && !control->label.empty()) name = forms::findControl(form, control->label)->caption;
            EXPECT_EQ(recorded(texts.names, handle), name);
            EXPECT_EQ(recorded(texts.descriptions, handle), control->accessibleDescription);
        }
    }
    // A window that goes takes what it set with it.
    EXPECT_TRUE(texts.names.empty());
    EXPECT_TRUE(texts.descriptions.empty());
}

// What a screen reader hears for a control, through the system's own accessible object of it.
std::string accessibleNameOf(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                            reinterpret_cast<void**>(&object))))
        return "(no accessible object)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text;
    if (object->get_accName(self, &name) == S_OK && name != nullptr)
        text = toUtf8(std::wstring_view(name, ::SysStringLen(name)));
    ::SysFreeString(name);
    object->Release();
    return text;
}

// Wine's accessible object of a text box reads the label before it, as a screen reader does.
TEST_P(BuiltForm, EachTextBoxIsReadWithItsLabelOrItsDescribedName) {
    const forms::Form& form = *GetParam().form;
    const auto built = windowOf(GetParam());
    for (const forms::Control* control : form.controls) {
        if (control->kind != ControlKind::TextBox && control->kind != ControlKind::PasswordBox) continue;
        SCOPED_TRACE(control->designName);
        std::string_view name = control->accessibleName;
        if (name.empty() && !control->label.empty()) name = forms::findControl(form, control->label)->caption;
        if (name.empty()) continue;
        EXPECT_EQ(accessibleNameOf(built->control(*control)), name);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BuiltForm,
                         ::testing::Values(FormCase{"ModelSelection", &forms::model_selection::form},
                                           FormCase{"InterfaceDialog", &forms::interface_dialog::form},
                                           FormCase{"ExpertSettings", &forms::expert_settings::form},
                                           FormCase{"InputBox", &forms::input_box::form},
                                           FormCase{"MainWindow", &forms::main_window::form,
                                                    [] {
                                                        return std::make_unique<MainWindow>(idleContext(),
                                                                                            std::string());
                                                    },
                                                    {&forms::main_window::modelLabel}},
                                           FormCase{"MainWindowForAWifiModelInRouterMode", &forms::main_window::form,
                                                    [] {
                                                        idleContext().state.mode = ConnectionMode::Router;
                                                        auto window = std::make_unique<MainWindow>(idleContext(),
                                                                                                   std::string());
                                                        idleContext().state.mode = ConnectionMode::Bridge;
                                                        window->prepareFor(traitsOf("ZXDSL 531BII"));
                                                        return window;
                                                    },
                                                    {&forms::main_window::modelLabel}},
                                           FormCase{"Progress", &forms::progress::form,
                                                    [] { return std::make_unique<ProgressWindow>(nullptr); }},
                                           FormCase{"Diagnostics", &forms::diagnostics::form,
                                                    [] {
                                                        return std::make_unique<DiagnosticsWindow>(idleContext(),
                                                                                                   nullptr);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the main window's information area -------------------------------------------------------

// The area's text as it keeps it: paragraphs end in a CR, which counts as one character.
std::wstring areaText(HWND area) {
    std::wstring text(4096, L'\0');
    GETTEXTEX how{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
    const auto length = ::SendMessageW(area, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how),
                                       reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Where the last column of each line with tabs begins, in the area's pixels.
std::vector<LONG> lastColumnStarts(HWND area) {
    const std::wstring text = areaText(area);
    std::vector<LONG> starts;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        const std::size_t lineEnd = std::min(text.find(L'\r', lineStart), text.size());
        const std::size_t tab = text.rfind(L'\t', lineEnd);
        if (tab != std::wstring::npos && tab >= lineStart) {
            POINTL at{};
            ::SendMessageW(area, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), static_cast<LPARAM>(tab + 1));
            starts.push_back(at.x);
        }
        lineStart = lineEnd + 1;
    }
    return starts;
}

TEST(MainWindowInformation, ReportsShowTheirPageTextReadableAndTheirColumnsLinedUp) {
    struct Case {
        const char* name;
        std::string report;
        std::string shownStart;
    };
    const Case cases[] = {
        {"line report",
         "Модуляция:\t\tG.992.5\r\nСкорость:\t\t8000 / 800\r\nСигнал/Шум:\t\t30.1 / 12.0\r\n"
         "Затухание сигнала:\t19.5 / 8.0\r\n",
         "Модуляция:"},
        {"a Windows-1251 SSID", "SSID:\t\t\xCC\xEE\xFF \xF1\xE5\xF2\xFC\nКанал:\t\t6\nЗащита:\t\tWPA2-PSK",
         "SSID:\t\tМоя сеть"},
        {"names about as wide as a stop", "Параметры\tx\nКанал\ty\nШифрование\tz", "Параметры"},
    };
    MainWindow window(idleContext(), std::string());
    const HWND area = window.control(forms::main_window::infoArea);
    for (const int dpi : {96, 144}) {
        window.placeAt(dpi);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi));
            window.setInfoText(c.report);
            EXPECT_EQ(window.infoText(), c.report);
            EXPECT_EQ(areaText(area).rfind(toUtf16(c.shownStart), 0), 0u);
            const std::vector<LONG> starts = lastColumnStarts(area);
            ASSERT_GE(starts.size(), 2u);
            for (const LONG start : starts) EXPECT_EQ(start, starts.front());
        }
    }
}

// ---- the model selection window -------------------------------------------------------------

class RecordingMainWindow : public MainWindowHost {
public:
    void openFor(const std::string& model) override { opened.push_back(model); }
    std::vector<std::string> opened;
};

std::string infoPage(const std::string& firmware) {
    return "<html><body><table>\n<tr><td>Firmware Version:</td><td>" + firmware +
           "</td></tr>\n</table></body></html>\n";
}

class ModelSelection : public ::testing::Test {
public:
    ModelSelection() : window(test.context, mainWindow) { window.show(); }
    ~ModelSelection() override { window.close(); }

    HWND control(const forms::Control& control) const { return window.control(control); }
    void post(const forms::Control& target, UINT message, WPARAM wParam, LPARAM lParam = 0) {
        ::PostMessageW(control(target), message, wParam, lParam);
        FormWindow::runPendingMessages();
    }

    TestContext test;
    RecordingMainWindow mainWindow;
    ModelSelectionWindow window;
};

TEST_F(ModelSelection, NextEnterAndADoubleClickOpenTheMainWindowForTheModelSelectedAndEscapeIsExit) {
    namespace form = forms::model_selection;
    struct Case {
        const char* name;
        std::function<void(ModelSelection&)> act;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"Next", [](ModelSelection& t) { ::SendMessageW(t.control(form::nextButton), BM_CLICK, 0, 0); },
         {"ZXDSL 831CII"}},
        {"Enter in the list", [](ModelSelection& t) { t.post(form::modelList, WM_KEYDOWN, VK_RETURN); },
         {"ZXDSL 831CII"}},
        {"Enter on Exit presses Exit", [](ModelSelection& t) {
             ::SetFocus(t.control(form::exitButton));
             t.post(form::exitButton, WM_KEYDOWN, VK_RETURN);
         }, {}},
        // What the mouse sends for a double click on the first entry.
        // The list follows the pointer while a button is down: it stands over the entry too.
        {"Double click", [](ModelSelection& t) {
             const HWND list = t.control(form::modelList);
             RECT item;
             ::SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
             POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
             const LPARAM at = MAKELPARAM(centre.x, centre.y);
             ::ClientToScreen(list, &centre);
             ::SetCursorPos(centre.x, centre.y);
             for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
                 t.post(form::modelList, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
         }, {"ZXDSL 531BII"}},
        {"Escape", [](ModelSelection& t) { t.post(form::modelList, WM_KEYDOWN, VK_ESCAPE); }, {}},
        {"Exit", [](ModelSelection& t) { ::SendMessageW(t.control(form::exitButton), BM_CLICK, 0, 0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow.opened.clear();
        window.show();
        ::SetFocus(control(form::modelList));
        ASSERT_TRUE(window.selectByText("ZXDSL 831CII"));
        c.act(*this);
        EXPECT_EQ(mainWindow.opened, c.opened);
        EXPECT_FALSE(window.isOpen());
        if (!c.opened.empty()) {
            EXPECT_EQ(test.state.model, c.opened.front());
        }
    }
}

TEST_F(ModelSelection, NextWithNoModelSelectedSaysSoAndStays) {
    ::SendMessageW(control(forms::model_selection::modelList), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendMessageW(control(forms::model_selection::nextButton), BM_CLICK, 0, 0);
    ASSERT_EQ(test.toolkit.boxes.size(), 1u);
    EXPECT_EQ(test.toolkit.boxes.front().text, kNoModelChosenText);
    EXPECT_TRUE(mainWindow.opened.empty());
    EXPECT_TRUE(window.isOpen());
}

TEST_F(ModelSelection, DetectSelectsTheModelTheModemNamesAndGoesOn) {
    test.http.answer("/info.html", infoPage("ZXDSL 831AIIV1.0"));
    ::SendMessageW(control(forms::model_selection::detectButton), BM_CLICK, 0, 0);
    EXPECT_EQ(mainWindow.opened, std::vector<std::string>{"ZXDSL 831AII"});
    EXPECT_EQ(window.selectedModel(), "ZXDSL 831AII");
    EXPECT_TRUE(test.toolkit.boxes.empty());
}

TEST_F(ModelSelection, DetectOfAModelNotListedSaysSoAndStays) {
    test.http.answer("/info.html", infoPage("ZXDSL 999"));
    ::SendMessageW(control(forms::model_selection::detectButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(mainWindow.opened.empty());
    EXPECT_EQ(test.toolkit.boxes.size(), 1u);
    EXPECT_TRUE(window.isOpen());
}

TEST_F(ModelSelection, ExpertSettingsKeepWhatCloseTakesAndNothingFromTheCloseBox) {
    namespace form = forms::expert_settings;
    test.state.modemAddress = "127.0.0.1:9";
    for (const bool byCloseButton : {false, true}) {
        SCOPED_TRACE(byCloseButton ? "Close" : "close box");
        const WhenShown dialog(std::string(form::form.title), [&](HWND shown) {
            // The host box is the one that shows the address.
            for (HWND child = ::GetWindow(shown, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
                if (windowText(child) == "127.0.0.1:9") ::SetWindowTextW(child, L"127.0.0.1:8080");
            }
            if (byCloseButton) {
                for (HWND child = ::GetWindow(shown, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                    if (windowText(child) == form::closeButton.caption) ::SendMessageW(child, BM_CLICK, 0, 0);
            } else {
                ::PostMessageW(shown, WM_CLOSE, 0, 0);
            }
        });
        ::SendMessageW(control(forms::model_selection::expertButton), BM_CLICK, 0, 0);
        EXPECT_TRUE(dialog.acted());
        EXPECT_EQ(test.state.modemAddress, byCloseButton ? "127.0.0.1:8080" : "127.0.0.1:9");
    }
}

// ---- the interface dialog and the toolkit's boxes -------------------------------------------

TEST(InterfaceDialogTest, TheOptionPickedLastStandsHoweverTheDialogCloses) {
    namespace form = forms::interface_dialog;
    struct Case {
        const char* name;
        ModemPort current;
        bool pickUsb;
        UINT closing;  // a button click, or the close box
        ModemPort chosen;
    };
    const Case cases[] = {
        {"USB then Proceed", ModemPort::Ethernet, true, BM_CLICK, ModemPort::Usb},
        {"nothing then the close box", ModemPort::Ethernet, false, WM_CLOSE, ModemPort::Ethernet},
        {"USB then the close box", ModemPort::Ethernet, true, WM_CLOSE, ModemPort::Usb},
        {"nothing then Proceed", ModemPort::Usb, false, BM_CLICK, ModemPort::Usb},
    };
    Win32InterfaceChooser chooser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WhenShown shown(std::string(form::form.title), [&](HWND dialog) {
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                if (c.pickUsb && windowText(child) == form::usbOption.caption) ::SendMessageW(child, BM_CLICK, 0, 0);
            }
            if (c.closing == WM_CLOSE) {
                ::PostMessageW(dialog, WM_CLOSE, 0, 0);
                return;
            }
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (windowText(child) == form::proceedButton.caption) ::SendMessageW(child, BM_CLICK, 0, 0);
        });
        EXPECT_EQ(chooser.chooseInterface(c.current), c.chosen);
        EXPECT_TRUE(shown.acted());
    }
}

TEST(Win32ToolkitTest, InputBoxGivesWhatWasTypedOnEnterAndNothingOnEscape) {
    Win32Toolkit toolkit;
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        const WhenShown shown("Имя", [&](HWND box) {
            HWND answer = nullptr;
            for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (windowText(child) == "было") answer = child;
            ASSERT_NE(answer, nullptr);
            ::SetWindowTextW(answer, L"Пётр");
            ::PostMessageW(answer, WM_KEYDOWN, enter ? VK_RETURN : VK_ESCAPE, 0);
        });
        EXPECT_EQ(toolkit.inputBox("Введите имя", "Имя", "было"), enter ? "Пётр" : "");
        EXPECT_TRUE(shown.acted());
    }
}

TEST(Win32ToolkitTest, QuestionsHaveYesFirstAndDefaultAndOpenOverTheWindowOfTheOperation) {
    Win32Toolkit toolkit;
    FormWindow owner(forms::interface_dialog::form, nullptr, WindowFrame::Dialog);
    owner.show();
    const BoxOwner scope(owner.handle());
    struct Case {
        const char* name;
        MsgButtons buttons;
        const char* title;
        WPARAM key;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {"Enter on a question", MsgButtons::YesNo, "Вопрос", VK_RETURN, MsgAnswer::Yes},
        {"Escape on a question", MsgButtons::YesNo, "Вопрос", VK_ESCAPE, MsgAnswer::No},
        {"Enter on a notice with the program's title", MsgButtons::Ok, "", VK_RETURN, MsgAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND boxOwner = nullptr;
        int defaultId = 0;
        bool yesFirst = true;
        const WhenShown shown(*c.title ? c.title : "QIRVEL", [&](HWND box) {
            boxOwner = ::GetWindow(box, GW_OWNER);
            for (const int id : {IDOK, IDYES, IDNO}) {
                const HWND button = ::GetDlgItem(box, id);
                if (button != nullptr && (::GetWindowLongPtrW(button, GWL_STYLE) & BS_DEFPUSHBUTTON)) defaultId = id;
            }
            if (::GetDlgItem(box, IDYES) != nullptr) {
                RECT yes, no;
                ::GetWindowRect(::GetDlgItem(box, IDYES), &yes);
                ::GetWindowRect(::GetDlgItem(box, IDNO), &no);
                yesFirst = yes.left < no.left;
            }
            ::PostMessageW(::GetFocus() != nullptr ? ::GetFocus() : box, WM_KEYDOWN, c.key, 0);
        });
        EXPECT_EQ(toolkit.messageBox("Текст «вопроса»", c.title, MsgIcon::Exclamation, c.buttons), c.answer);
        EXPECT_TRUE(shown.acted());
        EXPECT_EQ(boxOwner, owner.handle());
        EXPECT_EQ(defaultId, c.buttons == MsgButtons::YesNo ? IDYES : IDOK);
        EXPECT_TRUE(yesFirst);
    }
}

// ---- input while a request waits ---------------------------------------------------------------

struct WaitCase {
    const char* name;
    bool reading;  // a reading the program takes on its own, or the user's operation
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class InputWhileWaiting : public ::testing::TestWithParam<WaitCase> {};

// Keys typed while the modem is waited for: the user's own operation leaves them queued until
// its request has ended, a reading lets them through at once; none is lost either way, and the
// window's timers go on ticking meanwhile.
TEST_P(InputWhileWaiting, TypedCharactersAreHeldOrTakenAndNoneIsLost) {
    namespace form = forms::expert_settings;
    ExpertSettingsDialog window(ExpertSettings{}, nullptr);
    window.show();
    const HWND box = window.control(form::hostBox);
    ::SetForegroundWindow(window.handle());
    ::SetFocus(box);
    ASSERT_EQ(::GetFocus(), box);

    // Counted where the window thread dispatches a thread timer's messages.
    static std::atomic<int> ticks{0};
    ticks = 0;
    const UINT_PTR ticking = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
    const std::wstring typed = L"Ёж 1.2";
    FakeTransport modem;
    modem.answer("/info.html", "ok");
    std::atomic<bool> keysSent{false};
    modem.onSend = [&](const HttpCall&) {
        std::vector<INPUT> keys;
        for (const wchar_t ch : typed) {
            for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
                INPUT key{};
                key.type = INPUT_KEYBOARD;
                key.ki.wScan = ch;
                key.ki.dwFlags = KEYEVENTF_UNICODE | up;
                keys.push_back(key);
            }
        }
        ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
        keysSent = true;
        const int before = ticks;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        const auto boxHoldsAll = [&] {
            // Sent to the window thread, which answers what it is sent while it waits.
            wchar_t text[64] = {};
            ::GetWindowTextW(box, text, 64);
            return typed == text;
        };
        while (std::chrono::steady_clock::now() < deadline &&
               (ticks < before + 3 || (GetParam().reading && !boxHoldsAll())))
            std::this_thread::yield();
    };
    Win32WindowThread windowThread;
    OffThreadTransport http(modem, WaitLimits{1s, 1s, 5s, 100ms}, windowThread);
    OperationGuard guard;
    std::string duringRequest;
    std::vector<std::string> done;
    const auto request = [&] {
        HttpCall call;
        call.verb = "GET";
        call.path = "/info.html";
        http.send(call);
        duringRequest = window.text(form::hostBox);
    };
    if (GetParam().reading) {
        EXPECT_FALSE(deferBehindReading(guard, window.handle(), [&] { done.push_back("too early"); }));
        EXPECT_TRUE(runReading(guard, window.handle(), [&] {
            EXPECT_TRUE(deferBehindReading(guard, window.handle(), [&] { done.push_back("after the reading"); }));
            EXPECT_FALSE(runGuarded(guard, window.handle(), {}, [&] { done.push_back("over the reading"); }));
            request();
            EXPECT_TRUE(done.empty());
        }));
        EXPECT_EQ(done, std::vector<std::string>{"after the reading"});
    } else {
        EXPECT_TRUE(runGuarded(guard, window.handle(), {}, request));
    }
    ::KillTimer(nullptr, ticking);
    EXPECT_TRUE(keysSent);
    EXPECT_GE(ticks.load(), 3);
    EXPECT_EQ(duringRequest, GetParam().reading ? toUtf8(typed) : "");
    FormWindow::runPendingMessages();
    EXPECT_EQ(window.text(form::hostBox), toUtf8(typed));
}

INSTANTIATE_TEST_SUITE_P(Operations, InputWhileWaiting,
                         ::testing::Values(WaitCase{"UsersOperation", false}, WaitCase{"Reading", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel::testing
