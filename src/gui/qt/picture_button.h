// SPDX-License-Identifier: GPL-3.0-or-later
// Picture buttons and picture boxes: controls that show our hand-drawn SVG pictures.
#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QSvgRenderer>
#include <QWidget>

namespace qirvel {

// A push button with an icon beside its lettering; the lettering wraps within the button.
// A checkable one stays pressed while checked.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const char* name, const QString& iconPath, const QString& lettering, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer icon_;
};

// A borderless picture drawn at its box size, for decoration.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(const char* name, const QString& path, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer picture_;
};

// A borderless picture that is a button: it takes the focus by Tab, shows it with a focus
// frame, and Space or Enter presses it as a click does. Its name for a screen reader and its
// tooltip are the same words, since the picture has none.
class PictureKey : public QAbstractButton {
    Q_OBJECT
public:
    PictureKey(const char* name, const QString& path, const QString& meaning, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSvgRenderer picture_;
};

// An icon rendered from one of our SVG resources, for actions and window icons.
QIcon svgIcon(const QString& path, QSize size);

}  // namespace qirvel
