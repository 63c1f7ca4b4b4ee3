// SPDX-License-Identifier: GPL-3.0-or-later
// The expert settings dialog ("Form6"): the modem's address and admin credentials.
#pragma once

#include "forms/form.h"

namespace qirvel::forms::expert_settings {

inline constexpr Control frame{.designName = "Frame1",
                               .kind = ControlKind::Frame,
                               .rect = {120, 120, 4455, 1575},
                               .caption = "Экспертные Настройки"};
inline constexpr Control userLabel{.designName = "Label1",
                                   .kind = ControlKind::Label,
                                   .rect = {360, 405, 0, 0},
                                   .caption = "Админ. Логин",
                                   .frame = "Frame1"};
inline constexpr Control passwordLabel{.designName = "Label2",
                                       .kind = ControlKind::Label,
                                       .rect = {360, 765, 0, 0},
                                       .caption = "Админ. Пароль",
                                       .frame = "Frame1"};
inline constexpr Control hostLabel{.designName = "Label3",
                                   .kind = ControlKind::Label,
                                   .rect = {360, 1125, 0, 0},
                                   .caption = "Хост",
                                   .frame = "Frame1"};
inline constexpr Control userBox{.designName = "nnn1",
                                 .kind = ControlKind::TextBox,
                                 .rect = {1800, 360, 1815, 285},
                                 .frame = "Frame1",
                                 .label = "Label1",
                                 .tabIndex = 0};
// The switch that reveals it follows it in the Tab order.
inline constexpr Control passwordBox{.designName = "nnn2",
                                     .kind = ControlKind::PasswordBox,
                                     .rect = {1800, 720, 1815, 285},
                                     .frame = "Frame1",
                                     .label = "Label2",
                                     .tabIndex = 1};
inline constexpr Control hostBox{.designName = "nnn3",
                                 .kind = ControlKind::TextBox,
                                 .rect = {1800, 1080, 1815, 285},
                                 .frame = "Frame1",
                                 .label = "Label3",
                                 .tabIndex = 2};
inline constexpr Control closeButton{.designName = "Command7",
                                     .kind = ControlKind::PushButton,
                                     .rect = {3360, 1800, 1215, 495},
                                     .caption = "Закрыть",
                                     .tabIndex = 3};

inline constexpr const Control* kControls[] = {&frame,       &userLabel, &passwordLabel, &hostLabel,
                                               &userBox,     &passwordBox, &hostBox,     &closeButton};

inline constexpr Form form{.designName = "Form6",
                           .title = "Экспертные настройки",
                           .width = 4695,
                           .height = 2430,
                           .background = Background::Grey,
                           .controls = kControls};

}  // namespace qirvel::forms::expert_settings
