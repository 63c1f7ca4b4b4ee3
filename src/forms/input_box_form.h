// SPDX-License-Identifier: GPL-3.0-or-later
// The input box: a prompt, one line to type in, OK and Cancel. Its prompt and title are the
// asking operation's; the layout is the classic one, buttons at the right, the line at the foot.
#pragma once

#include "forms/form.h"

namespace qirvel::forms::input_box {

inline constexpr Control prompt{.designName = "Prompt", .kind = ControlKind::Label, .rect = {120, 120, 4560, 1320}};
inline constexpr Control okButton{.designName = "OK",
                                  .kind = ControlKind::PushButton,
                                  .rect = {4800, 120, 1215, 375},
                                  .caption = "ОК",
                                  .isDefault = true,
                                  .tabIndex = 1};
inline constexpr Control cancelButton{.designName = "Cancel",
                                      .kind = ControlKind::PushButton,
                                      .rect = {4800, 600, 1215, 375},
                                      .caption = "Отмена",
                                      .tabIndex = 2};
// Named by the prompt before it.
inline constexpr Control answer{.designName = "Answer",
                                .kind = ControlKind::TextBox,
                                .rect = {120, 1560, 5895, 315},
                                .label = "Prompt",
                                .tabIndex = 0};

inline constexpr const Control* kControls[] = {&prompt, &okButton, &cancelButton, &answer};

// Its title is the asking operation's.
inline constexpr Form form{.designName = "InputBox",
                           .title = "",
                           .width = 6135,
                           .height = 2040,
                           .background = Background::System,
                           .controls = kControls};

}  // namespace qirvel::forms::input_box
