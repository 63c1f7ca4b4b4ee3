// The program's title and version as the windows show them.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "version.h"

namespace qirvel {

inline QString applicationVersionText() { return QString::fromLatin1(kVersionText); }

// "QIRVEL v.1.0.17"; what the running application declares wins over the built-in values.
inline QString titleAndVersion() {
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return QString::fromLatin1(kApplicationTitle) + QStringLiteral(" v.") + applicationVersionText();
    return QCoreApplication::applicationName() + QStringLiteral(" v.") + version;
}

}  // namespace qirvel
