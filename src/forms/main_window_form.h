// SPDX-License-Identifier: GPL-3.0-or-later
// The main window ("Form1"): information area, modem set-up, Wi-Fi protection, reports and maintenance.
#pragma once

#include "forms/form.h"

namespace qirvel::forms::main_window {

// The welcome text and the reports are the program's: the front-end fills the area in. The
// user scrolls, selects and copies, but does not type.
inline constexpr Control infoArea{.designName = "a1",
                                  .kind = ControlKind::TextArea,
                                  .rect = {120, 120, 5535, 2655},
                                  .accessibleName = "Информация",
                                  .tabIndex = 0};

// ---- modem set-up ---------------------------------------------------------------------------

inline constexpr Control setupFrame{.designName = "Frame1",
                                    .kind = ControlKind::Frame,
                                    .rect = {120, 2880, 5535, 2175},
                                    .caption = "Настройка Модема",
                                    .font = FontStyle::Bold975};
// Entry 0 is the bridge, entry 1 the router.
inline constexpr std::string_view kModes[] = {"Бридж (Один компьютер)", "Роутер (Несколько компьютеров)"};
inline constexpr Control modeList{.designName = "cMODE",
                                  .kind = ControlKind::DropDownList,
                                  .rect = {360, 360, 3135, 315},
                                  .items = kModes,
                                  .frame = "Frame1",
                                  .tabIndex = 1};
inline constexpr Control loginLabel{.designName = "Label1",
                                    .kind = ControlKind::Label,
                                    .rect = {360, 765, 0, 0},
                                    .caption = "Логин",
                                    .frame = "Frame1"};
inline constexpr Control loginBox{.designName = "fppplogin",
                                  .kind = ControlKind::TextBox,
                                  .rect = {1080, 720, 2415, 285},
                                  .frame = "Frame1",
                                  .tooltip = "pppXXXXXXX@kvt",
                                  .label = "Label1",
                                  .tabIndex = 2};
inline constexpr Control passwordLabel{.designName = "Label2",
                                       .kind = ControlKind::Label,
                                       .rect = {360, 1125, 0, 0},
                                       .caption = "Пароль",
                                       .frame = "Frame1"};
// The switch that reveals it follows it in the Tab order.
inline constexpr Control passwordBox{.designName = "fppppasswd",
                                     .kind = ControlKind::PasswordBox,
                                     .rect = {1080, 1080, 2415, 285},
                                     .frame = "Frame1",
                                     .label = "Label2",
                                     .tabIndex = 3};
// Models that show no IPTV hide it; one with IPTV preset on LAN-1 says so and disables it.
inline constexpr Control iptvCheck{.designName = "setTV",
                                   .kind = ControlKind::CheckBox,
                                   .rect = {360, 1440, 3135, 255},
                                   .caption = "Настроить ЛОРВА-ТВ",
                                   .frame = "Frame1",
                                   .tabIndex = 4};
inline constexpr Control setupGear{.designName = "Picture2",
                                   .kind = ControlKind::PictureBox,
                                   .rect = {3480, 840, 405, 435},
                                   .frame = "Frame1",
                                   .icon = "gear"};
inline constexpr Control setupTools{.designName = "Picture3",
                                    .kind = ControlKind::PictureBox,
                                    .rect = {4800, 240, 480, 480},
                                    .frame = "Frame1",
                                    .icon = "tools"};
// Two buttons of the window read "Сохранить": the description tells a screen reader which.
inline constexpr Control configureButton{.designName = "Command5",
                                         .kind = ControlKind::PictureButton,
                                         .rect = {3960, 1560, 1455, 495},
                                         .caption = "Сохранить",
                                         .frame = "Frame1",
                                         .icon = "save",
                                         .accessibleDescription = "Настроить модем",
                                         .tabIndex = 5};

// ---- Wi-Fi protection: disabled, with all in it, until a model with Wi-Fi is chosen ---------

inline constexpr Control wifiFrame{.designName = "Frame2",
                                   .kind = ControlKind::Frame,
                                   .rect = {120, 5160, 5535, 2175},
                                   .caption = "Защита Wi-Fi сети (не обязательно)",
                                   .font = FontStyle::Bold975,
                                   .enabled = false};
inline constexpr Control wifiKeyLabel{.designName = "Label3",
                                      .kind = ControlKind::Label,
                                      .rect = {360, 360, 0, 0},
                                      .caption = "Пароль Wi-Fi",
                                      .frame = "Frame2"};
inline constexpr Control wifiKeyBox{.designName = "wifipass",
                                    .kind = ControlKind::TextBox,
                                    .rect = {1560, 315, 1935, 285},
                                    .frame = "Frame2",
                                    .maxLength = 63,
                                    .label = "Label3",
                                    .tabIndex = 6};
inline constexpr Control wifiTypeLabel{.designName = "Label5",
                                       .kind = ControlKind::Label,
                                       .rect = {4200, 240, 0, 0},
                                       .caption = "Тип: WPA-PSK\nМетод: TKIP",
                                       .frame = "Frame2"};
// The two line breaks after the text only make room below it; the box cuts them off.
inline constexpr Control wifiLengthLabel{.designName = "Label4",
                                         .kind = ControlKind::Label,
                                         .rect = {360, 600, 3705, 195},
                                         .caption = "Длина пароля должна быть от 8 до 63 символов\n\n",
                                         .frame = "Frame2",
                                         .wraps = false};
// The design's pure red reads at 3.5:1 on the window grey; this darker shade passes 4.5:1.
inline constexpr Control wifiWarning{
    .designName = "Label6",
    .kind = ControlKind::Label,
    .rect = {240, 900, 5055, 615},
    .caption = "Внося изменения в безопасность Wi-Fi сети, Вы должны четко представлять принципы работы.Техническая "
               "поддержка не консультирует по вопросам защиты беспроводных сетей.",
    .frame = "Frame2",
    .alignment = Alignment::CentreTop,
    .colour = Rgb{0xC0, 0x00, 0x00}};
inline constexpr Control wifiSaveButton{.designName = "Command6",
                                        .kind = ControlKind::PictureButton,
                                        .rect = {3960, 1560, 1455, 495},
                                        .caption = "Сохранить",
                                        .frame = "Frame2",
                                        .icon = "save",
                                        .accessibleDescription = "Сохранить пароль Wi-Fi",
                                        .tabIndex = 7};

// ---- the button column ----------------------------------------------------------------------

inline constexpr Control lineParametersButton{.designName = "Command1",
                                              .kind = ControlKind::PictureButton,
                                              .rect = {6000, 120, 1845, 705},
                                              .caption = "Параметры Линии",
                                              .icon = "signal",
                                              .tabIndex = 8};
inline constexpr Control connectionsButton{.designName = "Command3",
                                           .kind = ControlKind::PictureButton,
                                           .rect = {6000, 805, 1845, 705},
                                           .caption = "Состояние Подключения",
                                           .icon = "globe_cable",
                                           .tabIndex = 9};
inline constexpr Control reloginButton{.designName = "Command7",
                                       .kind = ControlKind::PictureButton,
                                       .rect = {6000, 1500, 1845, 705},
                                       .caption = "Релогин",
                                       .icon = "relogin",
                                       .tabIndex = 10};
// Shown for a model with Wi-Fi.
inline constexpr Control wirelessClientsButton{.designName = "Command4",
                                               .kind = ControlKind::PictureButton,
                                               .rect = {6000, 2190, 1845, 705},
                                               .caption = "Беспроводные Пользователи",
                                               .icon = "wireless",
                                               .tabIndex = 11,
                                               .visible = false};
// The traffic meter's switch; shown for a model with Wi-Fi.
inline constexpr Control speedToggle{.designName = "Check1",
                                     .kind = ControlKind::PictureToggle,
                                     .rect = {6000, 2880, 1845, 705},
                                     .caption = "Замер Скорости",
                                     .icon = "clock",
                                     .tabIndex = 12,
                                     .visible = false};
// The model's name once loaded, centred on the button column. The design's pure green reads at
// 2.2:1 on the window grey; this darker shade passes 4.5:1.
inline constexpr Control modelLabel{.designName = "Label8",
                                    .kind = ControlKind::Label,
                                    .rect = {6855, 3780, 0, 0},
                                    .caption = ".",
                                    .font = FontStyle::Bold975,
                                    .alignment = Alignment::Centre,
                                    .centreX = 6000 + 1845 / 2,
                                    .colour = Rgb{0x00, 0x70, 0x00}};
// The logo opens the diagnostics window; the picture says nothing, its tooltip does.
inline constexpr Control logo{.designName = "Picture1",
                              .kind = ControlKind::PictureKey,
                              .rect = {6120, 4200, 1545, 885},
                              .icon = "zte_logo",
                              .tooltip = "Диагностика проблем",
                              .accessibleName = "Диагностика проблем",
                              .tabIndex = 13};
// In the free space between the logo and the reboot notice.
inline constexpr Control historyButton{.designName = "cmdHistory",
                                       .kind = ControlKind::PictureButton,
                                       .rect = {6000, 5160, 1845, 555},
                                       .caption = "История Линии",
                                       .icon = "history",
                                       .tabIndex = 14};
inline constexpr Control rebootNotice{.designName = "Label7",
                                      .kind = ControlKind::Label,
                                      .rect = {6000, 5760, 1815, 495},
                                      .caption = "Требуется Перезагрузка",
                                      .alignment = Alignment::CentreTop,
                                      .colour = Rgb{0x00, 0x80, 0x00},
                                      .visible = false};
// Moves down in steps while the notice shows, then returns.
inline constexpr Control noticeArrow{.designName = "Picture4",
                                     .kind = ControlKind::PictureBox,
                                     .rect = {6787, 6240, 270, 255},
                                     .icon = "arrow_down",
                                     .visible = false};
inline constexpr Control rebootButton{.designName = "Command2",
                                      .kind = ControlKind::PictureButton,
                                      .rect = {6000, 6600, 1845, 705},
                                      .caption = "Перезагрузить Модем",
                                      .icon = "power",
                                      .tabIndex = 15};

inline constexpr Timer trafficTimer{.designName = "traff", .intervalMs = 500};
// The reboot notice's arrow.
inline constexpr Timer arrowTimer{.designName = "Timer1", .intervalMs = 20};

inline constexpr const Control* kControls[] = {
    &infoArea,        &setupFrame,     &modeList,     &loginLabel,           &loginBox,          &passwordLabel,
    &passwordBox,     &iptvCheck,      &setupGear,    &setupTools,           &configureButton,   &wifiFrame,
    &wifiKeyLabel,    &wifiKeyBox,     &wifiTypeLabel, &wifiLengthLabel,     &wifiWarning,       &wifiSaveButton,
    &lineParametersButton, &connectionsButton, &reloginButton, &wirelessClientsButton, &speedToggle, &modelLabel,
    &logo,            &historyButton,  &rebootNotice, &noticeArrow,          &rebootButton};

inline constexpr const Timer* kTimers[] = {&trafficTimer, &arrowTimer};

inline constexpr Form form{.designName = "Form1",
                           .title = "QIRVEL",
                           .width = 7980,
                           .height = 7470,
                           .background = Background::Grey,
                           .controls = kControls,
                           .timers = kTimers};

}  // namespace qirvel::forms::main_window
