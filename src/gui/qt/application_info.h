// SPDX-License-Identifier: GPL-3.0-or-later
// The program's title and version as the windows show them.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "version.h"

namespace qirvel {

// The desktop entry and AppStream id the installed program is known by.
inline constexpr char kDesktopFileName[] = "org.example.qirvel";
inline constexpr char kOrganisationName[] = "The QIRVEL developers";

inline QString applicationVersionText() { return QString::fromLatin1(kVersionText); }

// "QIRVEL v.1.0.17"; what the running application declares wins over the built-in values.
inline QString shownTitleAndVersion() {
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) return QString::fromStdString(qirvel::titleAndVersion());
    return QCoreApplication::applicationName() + QStringLiteral(" v.") + version;
}

}  // namespace qirvel
