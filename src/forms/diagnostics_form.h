// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window ("Form4"): console probes, the network connections folder and a port-forwarding rule.
#pragma once

#include "forms/form.h"

namespace qirvel::forms::diagnostics {

// Tab goes down the frames, then to the globe beside the port frame; in that frame the fields
// row by row, then the column at its right.

inline constexpr Control ethernetFrame{.designName = "Frame3",
                                       .kind = ControlKind::Frame,
                                       .rect = {120, 120, 5775, 975},
                                       .caption = "Ethernet"};
inline constexpr Control ipConfigButton{.designName = "Command3",
                                        .kind = ControlKind::PushButton,
                                        .rect = {2160, 360, 1335, 375},
                                        .caption = "ipconfig",
                                        .frame = "Frame3",
                                        .tabIndex = 0};
inline constexpr Control mailFrame{.designName = "Frame4",
                                   .kind = ControlKind::Frame,
                                   .rect = {120, 1200, 5775, 975},
                                   .caption = "Почта"};
inline constexpr Control smtpButton{.designName = "Command4",
                                    .kind = ControlKind::PushButton,
                                    .rect = {1440, 360, 1335, 375},
                                    .caption = "почта SMTP",
                                    .frame = "Frame4",
                                    .tabIndex = 1};
inline constexpr Control popButton{.designName = "Command5",
                                   .kind = ControlKind::PushButton,
                                   .rect = {2880, 360, 1335, 375},
                                   .caption = "почта POP",
                                   .frame = "Frame4",
                                   .tabIndex = 2};
inline constexpr Control hostsFrame{.designName = "Frame5",
                                    .kind = ControlKind::Frame,
                                    .rect = {120, 2280, 5775, 975},
                                    .caption = "Доступность узлов"};
inline constexpr Control pingButton{.designName = "Command2",
                                    .kind = ControlKind::PushButton,
                                    .rect = {1440, 360, 1335, 375},
                                    .caption = "ping DNS",
                                    .frame = "Frame5",
                                    .tabIndex = 3};
inline constexpr Control traceRouteButton{.designName = "Command6",
                                          .kind = ControlKind::PushButton,
                                          .rect = {2880, 360, 1335, 375},
                                          .caption = "tracert",
                                          .frame = "Frame5",
                                          .tabIndex = 4};
// A globe with a network cable, no lettering: its tooltip says what it opens.
inline constexpr Control connectionsFolderButton{.designName = "Command1",
                                                 .kind = ControlKind::PictureButton,
                                                 .rect = {120, 3360, 615, 615},
                                                 .icon = "globe_cable",
                                                 .tooltip = "Сетевые подключения",
                                                 .accessibleName = "Сетевые подключения",
                                                 .tabIndex = 5};

// ---- port forwarding ------------------------------------------------------------------------

inline constexpr Control portForwardFrame{.designName = "Frame2",
                                          .kind = ControlKind::Frame,
                                          .rect = {840, 3240, 5055, 1335},
                                          .caption = "Port-Forward"};
// Two boxes share each of these labels, so each box is named for what it holds. A start box's
// text goes on into its end box as typed.
inline constexpr Control externalPortLabel{.designName = "Label4",
                                           .kind = ControlKind::Label,
                                           .rect = {120, 240, 0, 0},
                                           .caption = "Внешний порт",
                                           .frame = "Frame2"};
inline constexpr Control externalStartBox{.designName = "eports",
                                          .kind = ControlKind::TextBox,
                                          .rect = {120, 480, 615, 285},
                                          .frame = "Frame2",
                                          .alignment = Alignment::Centre,
                                          .maxLength = 5,
                                          .accessibleName = "Внешний порт, начальный",
                                          .tabIndex = 6};
inline constexpr Control externalEndBox{.designName = "eporte",
                                        .kind = ControlKind::TextBox,
                                        .rect = {840, 480, 615, 285},
                                        .frame = "Frame2",
                                        .alignment = Alignment::Centre,
                                        .maxLength = 5,
                                        .accessibleName = "Внешний порт, конечный",
                                        .tabIndex = 7};
inline constexpr Control localPortLabel{.designName = "Label5",
                                        .kind = ControlKind::Label,
                                        .rect = {2040, 240, 0, 0},
                                        .caption = "Локальный порт",
                                        .frame = "Frame2"};
inline constexpr Control localStartBox{.designName = "iports",
                                       .kind = ControlKind::TextBox,
                                       .rect = {2040, 480, 615, 285},
                                       .frame = "Frame2",
                                       .alignment = Alignment::Centre,
                                       .maxLength = 5,
                                       .accessibleName = "Локальный порт, начальный",
                                       .tabIndex = 8};
inline constexpr Control localEndBox{.designName = "iporte",
                                     .kind = ControlKind::TextBox,
                                     .rect = {2760, 480, 615, 285},
                                     .frame = "Frame2",
                                     .alignment = Alignment::Centre,
                                     .maxLength = 5,
                                     .accessibleName = "Локальный порт, конечный",
                                     .tabIndex = 9};
inline constexpr Control hostLabel{.designName = "Label6",
                                   .kind = ControlKind::Label,
                                   .rect = {120, 885, 0, 0},
                                   .caption = "IP Хоста",
                                   .frame = "Frame2"};
inline constexpr Control hostBox{.designName = "host",
                                 .kind = ControlKind::TextBox,
                                 .rect = {1080, 840, 1335, 285},
                                 .caption = "192.168.1.2",
                                 .frame = "Frame2",
                                 .maxLength = 15,
                                 .label = "Label6",
                                 .tabIndex = 10};
// Entry 0 is selected at load; the entry's number is what the rule sends.
inline constexpr std::string_view kProtocols[] = {"TCP/UDP", "TCP", "UDP"};
inline constexpr Control protocolList{.designName = "prot",
                                      .kind = ControlKind::DropDownList,
                                      .rect = {2520, 840, 1215, 315},
                                      .items = kProtocols,
                                      .frame = "Frame2",
                                      .accessibleName = "Протокол",
                                      .tabIndex = 11};
inline constexpr Control partsCheck{.designName = "useparts",
                                    .kind = ControlKind::CheckBox,
                                    .rect = {3840, 480, 1095, 255},
                                    .caption = "   частями",
                                    .frame = "Frame2",
                                    .captionLeft = true,
                                    .tabIndex = 12,
                                    .enabled = false};
inline constexpr Control saveButton{.designName = "Command8",
                                    .kind = ControlKind::PushButton,
                                    .rect = {3840, 720, 1095, 495},
                                    .caption = "Сохранить",
                                    .frame = "Frame2",
                                    .accessibleDescription = "Сохранить правило Port-Forward",
                                    .tabIndex = 13};

inline constexpr Control closeButton{.designName = "Command7",
                                     .kind = ControlKind::PushButton,
                                     .rect = {4680, 4680, 1215, 495},
                                     .caption = "Закрыть",
                                     .tabIndex = 14};

inline constexpr const Control* kControls[] = {
    &ethernetFrame,    &ipConfigButton,   &mailFrame,         &smtpButton,    &popButton,
    &hostsFrame,       &pingButton,       &traceRouteButton,  &connectionsFolderButton,
    &portForwardFrame, &externalPortLabel, &externalStartBox, &externalEndBox, &localPortLabel,
    &localStartBox,    &localEndBox,      &hostLabel,         &hostBox,       &protocolList,
    &partsCheck,       &saveButton,       &closeButton};

inline constexpr Form form{.designName = "Form4",
                           .title = "Диагностика проблем",
                           .width = 6000,
                           .height = 5280,
                           .background = Background::Grey,
                           .controls = kControls};

}  // namespace qirvel::forms::diagnostics
