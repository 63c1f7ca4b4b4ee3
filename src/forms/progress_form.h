// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window ("Form2"): borderless, over its owner while the modem is being reconfigured.
#pragma once

#include "forms/form.h"

namespace qirvel::forms::progress {

inline constexpr Control outline{.designName = "Shape1", .kind = ControlKind::Shape, .rect = {120, 120, 4455, 1695}};
inline constexpr Control clock{.designName = "Picture1",
                               .kind = ControlKind::PictureBox,
                               .rect = {240, 720, 480, 480},
                               .icon = "clock"};
inline constexpr Control waitLabel{.designName = "Label1",
                                   .kind = ControlKind::Label,
                                   .rect = {840, 240, 3645, 660},
                                   .caption = "Подождите, идет настройка оборудования ...",
                                   .font = FontStyle::Sans12,
                                   .alignment = Alignment::CentreTop};
// The step the run is at; every run starts from the dots.
inline constexpr Control statusLabel{.designName = "spvc",
                                     .kind = ControlKind::Label,
                                     .rect = {840, 1080, 3645, 495},
                                     .caption = ".....",
                                     .font = FontStyle::SansBold18,
                                     .alignment = Alignment::CentreTop};

inline constexpr const Control* kControls[] = {&outline, &clock, &waitLabel, &statusLabel};

// The window has no title: it is named by what it says.
inline constexpr Form form{.designName = "Form2",
                           .title = "",
                           .accessibleName = "Подождите, идет настройка оборудования ...",
                           .width = 4710,
                           .height = 1890,
                           .background = Background::Grey,
                           .controls = kControls};

}  // namespace qirvel::forms::progress
