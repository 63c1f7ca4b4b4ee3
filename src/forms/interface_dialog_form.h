// SPDX-License-Identifier: GPL-3.0-or-later
// The interface dialog ("Form5"): is the computer on the modem's USB or Ethernet port?
#pragma once

#include "forms/form.h"

namespace qirvel::forms::interface_dialog {

inline constexpr Control question{.designName = "Label1",
                                  .kind = ControlKind::Label,
                                  .rect = {120, 120, 3855, 495},
                                  .caption = "Как производится подключение компьютера к модему?",
                                  .alignment = Alignment::CentreTop};
// Both options share the design name; the element number tells them apart.
inline constexpr Control usbOption{.designName = "ifcfg",
                                   .kind = ControlKind::OptionButton,
                                   .element = 0,
                                   .rect = {1080, 840, 735, 255},
                                   .caption = "USB",
                                   .captionLeft = true,
                                   .tabIndex = 0};
inline constexpr Control ethernetOption{.designName = "ifcfg",
                                        .kind = ControlKind::OptionButton,
                                        .element = 1,
                                        .rect = {2280, 840, 1335, 255},
                                        .caption = "Ethernet",
                                        .tabIndex = 1};
inline constexpr Control proceedButton{.designName = "Command1",
                                       .kind = ControlKind::PushButton,
                                       .rect = {1440, 1440, 1215, 375},
                                       .caption = "Продолжить",
                                       .isDefault = true,
                                       .tabIndex = 2};

inline constexpr const Control* kControls[] = {&question, &usbOption, &ethernetOption, &proceedButton};

inline constexpr Form form{.designName = "Form5",
                           .title = "Выбор интерфейса",
                           .width = 4110,
                           .height = 1980,
                           .background = Background::System,
                           .controls = kControls};

}  // namespace qirvel::forms::interface_dialog
