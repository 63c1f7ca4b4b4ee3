// Picture buttons and picture boxes: controls that show our hand-drawn SVG pictures.
#pragma once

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

// A borderless picture drawn at its box size; clicking it emits clicked().
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(const char* name, const QString& path, QWidget* parent);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer picture_;
};

// An icon rendered from one of our SVG resources, for actions and window icons.
QIcon svgIcon(const QString& path, QSize size);

}  // namespace qirvel
