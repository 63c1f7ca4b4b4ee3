// SPDX-License-Identifier: GPL-3.0-or-later
// The model selection window ("Form3"): the first window, which leads to the main window.
#pragma once

#include "forms/form.h"

namespace qirvel::forms::model_selection {

inline constexpr Control modelFrame{.designName = "Frame1",
                                    .kind = ControlKind::Frame,
                                    .rect = {240, 120, 4455, 2535},
                                    .caption = "Выберите Ваш модем из списка"};
inline constexpr Control modelList{.designName = "devsel",
                                   .kind = ControlKind::ListBox,
                                   .rect = {720, 360, 2895, 1035},
                                   .frame = "Frame1",
                                   .accessibleName = "Модель модема",
                                   .tabIndex = 0};
inline constexpr Control detectButton{.designName = "Command3",
                                      .kind = ControlKind::PictureButton,
                                      .rect = {720, 1560, 2895, 705},
                                      .caption = "затрудняюсь ответить\nузнайте самостоятельно",
                                      .frame = "Frame1",
                                      .icon = "house",
                                      .tabIndex = 1};
inline constexpr Control exitButton{.designName = "Command1",
                                    .kind = ControlKind::PictureButton,
                                    .rect = {240, 2760, 1455, 615},
                                    .caption = "Выход",
                                    .icon = "door",
                                    .tabIndex = 2};
inline constexpr Control expertButton{.designName = "Command4",
                                      .kind = ControlKind::PictureButton,
                                      .rect = {2250, 2820, 495, 495},
                                      .icon = "gear",
                                      .tooltip = "Экспертные настройки",
                                      .accessibleName = "Экспертные настройки",
                                      .tabIndex = 3};
inline constexpr Control nextButton{.designName = "Command2",
                                    .kind = ControlKind::PictureButton,
                                    .rect = {3240, 2760, 1455, 615},
                                    .caption = "Далее",
                                    .icon = "double_arrow",
                                    .isDefault = true,
                                    .tabIndex = 4};
inline constexpr Control separator{.designName = "Line1", .kind = ControlKind::Line, .rect = {240, 3480, 4440, 30}};
// Shown with the version, which is where a user looks for what they may do with the program.
inline constexpr std::string_view kLicence =
    "Свободная программа: GNU GPL версии 3 или любой более поздней (GPL-3.0-or-later), без каких-либо гарантий.";
// Its caption is the program's title and version (titleAndVersion in version.h), filled in by
// the front-end; sized to its text from this left edge.
inline constexpr Control versionLabel{.designName = "Label1",
                                      .kind = ControlKind::Label,
                                      .rect = {2250, 3600, 0, 0},
                                      .alignment = Alignment::Centre,
                                      .tooltip = kLicence,
                                      .accessibleDescription = kLicence};

inline constexpr const Control* kControls[] = {&modelFrame, &modelList, &detectButton, &exitButton,
                                               &expertButton, &nextButton, &separator, &versionLabel};

inline constexpr Form form{.designName = "Form3",
                           .title = "Выбор модема",
                           .width = 4995,
                           .height = 3900,
                           .background = Background::Grey,
                           .controls = kControls};

}  // namespace qirvel::forms::model_selection
