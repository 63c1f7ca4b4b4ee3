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

// Shown with the version, which is where a user looks for what they may do with the program.
inline QString licenceText() {
    return QStringLiteral(
        "Свободная программа: GNU GPL версии 3 или любой более поздней "
        "(GPL-3.0-or-later), без каких-либо гарантий.");
}

inline QString applicationVersionText() { return QString::fromLatin1(kVersionText); }

// "QIRVEL v.1.0.17"; what the running application declares wins over the built-in values.
inline QString titleAndVersion() {
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return QString::fromLatin1(kApplicationTitle) + QStringLiteral(" v.") + applicationVersionText();
    return QCoreApplication::applicationName() + QStringLiteral(" v.") + version;
}

}  // namespace qirvel
