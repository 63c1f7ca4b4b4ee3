// SPDX-License-Identifier: GPL-3.0-or-later
// The history window's controls as the Win32 builder places them: the Qt window's names and
// words, in the Qt window's order from the top, in a window that fits a screen 768 pixels high
// with its taskbar. The graphs have no control of their own: the
// window paints them into graphArea.
#pragma once

#include "forms/form.h"
#include "history/history_view.h"

namespace qirvel::history_form {

using forms::Control;
using forms::ControlKind;

// The switch comes first, where the eye lands: with nothing recorded it is what matters. Its
// words name the interval, set once the window knows it.
inline constexpr Control recordingSwitch{.designName = "chkRecording",
                                         .kind = ControlKind::CheckBox,
                                         .rect = {120, 180, 7800, 300},
                                         .tabIndex = 0};
inline constexpr Control rangeFrame{.designName = "grpRange",
                                    .kind = ControlKind::Frame,
                                    .rect = {8400, 30, 6180, 660},
                                    .caption = kSpanGroupText};

constexpr Control rangeButton(int index, int tabIndex) {
    return Control{.designName = kSpanChoices[static_cast<std::size_t>(index)].designName,
                   .kind = ControlKind::OptionButton,
                   .rect = {150 + index * 1200, 270, 1140, 300},
                   .caption = kSpanChoices[static_cast<std::size_t>(index)].text,
                   .frame = "grpRange",
                   .tabIndex = tabIndex};
}
inline constexpr Control rangeHour = rangeButton(0, 1);
inline constexpr Control rangeDay = rangeButton(1, 2);
inline constexpr Control rangeWeek = rangeButton(2, 3);
inline constexpr Control rangeMonth = rangeButton(3, 4);
inline constexpr Control rangeAll = rangeButton(4, 5);
inline constexpr const Control* kRangeButtons[] = {&rangeHour, &rangeDay, &rangeWeek, &rangeMonth, &rangeAll};

inline constexpr Control nowLabel{.designName = "lblNow", .kind = ControlKind::Label, .rect = {120, 750, 14460, 480}};
// Where the graphs and their legend are painted.
inline constexpr forms::TwipRect graphArea{120, 1260, 14460, 6840};
inline constexpr Control eventsTitle{.designName = "lblEvents",
                                     .kind = ControlKind::Label,
                                     .rect = {120, 8190, 3000, 270},
                                     .caption = kEventsTitle,
                                     .font = forms::FontStyle::Bold975};
inline constexpr Control eventList{.designName = "lstEvents",
                                   .kind = ControlKind::ListBox,
                                   .rect = {120, 8490, 14460, 1200},
                                   .accessibleName = kEventsTitle,
                                   .label = "lblEvents",
                                   .tabIndex = 6};
inline constexpr Control csvButton{.designName = "btnCsv",
                                   .kind = ControlKind::PushButton,
                                   .rect = {120, 9840, 1950, 390},
                                   .caption = kSaveCsvText,
                                   .tabIndex = 7};
inline constexpr Control pngButton{.designName = "btnPng",
                                   .kind = ControlKind::PushButton,
                                   .rect = {2190, 9840, 1950, 390},
                                   .caption = kSavePngText,
                                   .tabIndex = 8};
inline constexpr Control reportButton{.designName = "btnReport",
                                      .kind = ControlKind::PushButton,
                                      .rect = {4260, 9840, 2700, 390},
                                      .caption = kSupportReportText,
                                      .tabIndex = 9};
inline constexpr Control statusLabel{.designName = "lblStatus",
                                     .kind = ControlKind::Label,
                                     .rect = {7080, 9900, 7500, 300},
                                     .wraps = false};

inline constexpr const Control* kControls[] = {&recordingSwitch, &rangeFrame, &rangeHour,  &rangeDay,
                                               &rangeWeek,       &rangeMonth, &rangeAll,   &nowLabel,
                                               &eventsTitle,     &eventList,  &csvButton,  &pngButton,
                                               &reportButton,    &statusLabel};

inline constexpr forms::Form form{.designName = "frmHistory",
                                  .title = kHistoryTitle,
                                  .width = 14700,
                                  .height = 10380,
                                  .background = forms::Background::System,
                                  .controls = kControls};

}  // namespace qirvel::history_form
