#pragma once

#include <QToolButton>

namespace mirulan::ui {

// A button of a lookup window's title band ("×", "?"): a white glyph on the
// band, drawn by the button itself, so that hovering and pressing only darken
// the band behind it and the glyph stays readable in every style.  Without a
// glyph it serves a picture's own icon (the launcher's): hovering and pressing
// shade the icon and never cover it.
class FrameButton : public QToolButton {
public:
    FrameButton(const QString &glyph, const QString &hint, QWidget *parent);

    // The band behind the glyph in the button's present state.
    QColor backdrop() const;
    static QColor glyphColor() { return Qt::white; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace mirulan::ui
