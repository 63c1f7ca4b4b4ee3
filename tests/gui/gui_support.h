// What the window tests share: finding a control by its objectName.
#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace qirvel {

template <typename T>
T* control(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) ADD_FAILURE() << "no control " << name;
    return found;
}

}  // namespace qirvel
