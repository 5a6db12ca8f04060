#pragma once

#include "ReadmeText.h"
#include "ScrollState.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QWidget>

class QTimer;

namespace mirulan::ui {

// Smoothly scrolling text: the lines move from bottom to top in a loop; each
// line's tags pick one of the named fonts Title1–Title4, Text1–Text3 and its
// alignment (shell/ReadmeText.h).  A click pauses or resumes the scrolling.
// The background stays transparent over the picture beneath; given an even
// background colour, the text paints it itself, so that a step moves what is
// on screen and paints only the row of pixels that comes in.  It steps only
// while it is on screen: hidden or minimised it keeps its place and wakes
// nobody.
class ScrollText : public QWidget {
    Q_OBJECT
public:
    explicit ScrollText(QWidget *parent = nullptr);

    void setText(const QString &taggedText);
    void setNamedFont(launcher::ReadmeFont name, const QFont &font, const QColor &colour);
    // An opaque colour to paint beneath the text; an invalid one: transparent.
    void setBackground(const QColor &colour);
    QFont namedFont(launcher::ReadmeFont name) const;
    const QList<launcher::ReadmeLine> &lines() const { return m_lines; }

    bool isScrolling() const;
    void setScrolling(bool on);
    void toggleScrolling();
    // One step, as the timer takes it.
    void step();

    // One pixel per step, four a second: a body line passes in about five
    // seconds, the pace a pupil reads it at.  Each step costs a repaint and
    // round trips to the display (some 0.3 ms of CPU), so the rate is also
    // what the idle launcher costs: about 0.07 s of CPU a minute.
    static constexpr int kStepMs = 250;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override; // readmeClick

private:
    struct Style {
        QFont font;
        QColor colour;
    };
    void invalidateLayout();
    void ensureLayout();
    void updateStepping();
    QPixmap linePicture(qsizetype index);

    QList<launcher::ReadmeLine> m_lines;
    QList<int> m_lineHeights;
    QHash<qsizetype, QPixmap> m_linePictures; // the line at the bottom, as drawn
    int m_contentHeight = 0;
    QSize m_laidOutFor; // the size the line heights were measured for; empty when stale
    QHash<int, Style> m_styles;
    QColor m_background; // invalid: transparent
    launcher::ScrollState m_state;
    bool m_entered = false; // the text has moved into the view
    QTimer *m_timer;
};

} // namespace mirulan::ui
