// The program's title and version: one place for the selection window and the start-up.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace qirvel {

inline constexpr const char* kApplicationTitle = "QIRVEL";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 17;

inline QString applicationVersionText() {
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

// "QIRVEL v.1.0.17"; what the running application declares wins over the built-in values.
inline QString titleAndVersion() {
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) return QString::fromLatin1(kApplicationTitle) + QStringLiteral(" v.") + applicationVersionText();
    return QCoreApplication::applicationName() + QStringLiteral(" v.") + version;
}

}  // namespace qirvel
